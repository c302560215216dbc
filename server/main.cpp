// dailysteps-server: the reference school server and its account tools.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <iostream>

#include "server/command_line.h"
#include "server/database.h"
#include "server/demo_account.h"
#include "server/form_fields.h"
#include "server/http_front.h"
#include "server/password_hasher.h"
#include "server/school_service.h"
#include "server/text_rules.h"
#include "server/trusted_proxies.h"

using namespace dsserver;

namespace {

constexpr int kDefaultPort = 8765;  // where the app looks by default

// The defaults shown here are plain text: 8765 repeats kDefaultPort, and 30 and 256 repeat
// requestSeconds and maxPerAddress in FrontLimits. Change them together.
const char* const kUsage =
    "usage:\n"
    "  dailysteps-server serve --db FILE|postgresql://USER@HOST/DB [--bind 127.0.0.1] [--port 8765] [--book FILE.pdf]\n"
    "        [--request-seconds 30] [--max-per-address 256]  (0: no limit, behind a load balancer)\n"
    "        [--trusted-proxy ADDR,...]  (balancers whose X-Forwarded-For names the client)\n"
    "  dailysteps-server demo --db FILE [--bind 127.0.0.1] [--port 8765] [--book FILE.pdf]  (loopback only)\n"
    "        (the book defaults to the content's book/Quillory.pdf; --book \"\" serves none)\n"
    "  dailysteps-server add-student --db FILE --username U --student-id S --name NAME  (password on stdin)\n"
    "  dailysteps-server add-teacher --db FILE --username U --name NAME  (password on stdin; results at /teacher/)\n"
    "  dailysteps-server records --db FILE\n"
    "  dailysteps-server check --db FILE\n"
    "--db takes an SQLite file or a PostgreSQL URL (its password in PGPASSWORD or ~/.pgpass, not in the URL).\n";

// Returns the code it was given, so a command can report and leave in one statement. Code 2 marks
// bad usage or input, 1 a failure while doing the work.
int Fail(const std::string& message, int code = 1) {
  std::cerr << "dailysteps-server: " << message << "\n";
  return code;
}

// Reports its own failure, so a caller that gets null only returns 1 and prints nothing more.
std::unique_ptr<Database> OpenDb(const CommandLine& cl, Database::Mode mode) {
  const std::string target = cl.Get("db");
  std::error_code ec;
  // Must be asked before Open, which may create the file and so make the answer always "exists". A
  // PostgreSQL URL is no path, so it is never looked up on disk.
  const bool made = mode == Database::Mode::CreateIfMissing && !Database::IsPostgresUrl(target) &&
                    !std::filesystem::exists(target, ec);
  std::string error;
  auto db = Database::Open(target, mode, &error);
  if (!db) Fail(error);
  else if (made) std::cerr << "dailysteps-server: made a new database at " << target << "\n";
  return db;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// One line from standard input, without echo when it is a terminal.
bool ReadPassword(const std::string& username, std::string& out) {
  // Piped input gets no prompt and no terminal calls, so scripts can feed the password.
  const bool tty = isatty(STDIN_FILENO);
  termios saved{};
  if (tty) {
    std::cerr << "password for " << username << ": " << std::flush;
    // Kept to be put back after the read; otherwise the shell would stay without echo once the
    // program ends.
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // True for an empty line too, and for a last line without a newline; false when input ends
  // before any character. Callers therefore also test for an empty password.
  const bool got = static_cast<bool>(std::getline(std::cin, out));
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  // getline drops only the newline. A line ending in CR LF would otherwise leave the CR in the
  // password, and the hash would not match what is typed at login.
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return got;
}

// Everything on the command line is checked before the password is asked for, and the password is
// read before the database is opened, so a mistyped command leaves no new database file behind.
int AddStudent(const CommandLine& cl) {
  for (const char* opt : {"db", "username", "student-id", "name"})
    if (!cl.Has(opt)) return Fail(std::string("add-student needs --") + opt, 2);
  const Student base{cl.Get("username"), cl.Get("student-id"), cl.Get("name"), ""};
  // The length is in bytes, not characters: an accented letter in UTF-8 counts two or more. Unlike
  // the number and the name below, the username is not held to the rule against '|' and ','.
  if (base.username.empty() || !TextRules::IsUtf8(base.username) || TextRules::HasControl(base.username) ||
      base.username.size() > FormFields::kMaxFieldBytes)
    return Fail("the username must be non-empty text on one line", 2);
  if (!TextRules::FitsAccountText(base.studentId)) return Fail("the student number must be non-empty, without '|' or ','", 2);
  if (!TextRules::FitsAccountText(base.name)) return Fail("the name must be non-empty UTF-8, without '|' or ','", 2);
  std::string password;
  if (!ReadPassword(base.username, password) || password.empty())
    return Fail("give the password as one line on standard input", 2);
  if (!PasswordHasher::Init()) return Fail("the crypto library did not start");
  auto db = OpenDb(cl, Database::Mode::CreateIfMissing);
  if (!db) return 1;
  const auto hash = PasswordHasher::Hash(password);
  if (!hash) return Fail("could not hash the password");
  Student s = base;
  s.passwordHash = *hash;
  // Each result is named and there is no default, so a compiler that checks switches can point
  // here when a result is added. Failed drops through to the message with the database's own
  // error.
  switch (db->AddStudent(s)) {
    case Database::AddResult::Added:
      std::cout << "added " << s.username << " (" << s.studentId << ")\n";
      return 0;
    case Database::AddResult::UsernameTaken:
      return Fail("the username '" + s.username + "' is taken");
    case Database::AddResult::Failed:
      break;
  }
  return Fail("could not add the student: " + db->LastError());
}

// The same order as AddStudent: options, password, database, hash, insert. There is no student
// number, and a teacher goes in through a call of its own.
int AddTeacher(const CommandLine& cl) {
  for (const char* opt : {"db", "username", "name"})
    if (!cl.Has(opt)) return Fail(std::string("add-teacher needs --") + opt, 2);
  const std::string username = cl.Get("username"), name = cl.Get("name");
  if (username.empty() || !TextRules::IsUtf8(username) || TextRules::HasControl(username) ||
      username.size() > FormFields::kMaxFieldBytes)
    return Fail("the username must be non-empty text on one line", 2);
  if (!TextRules::FitsAccountText(name)) return Fail("the name must be non-empty UTF-8, without '|' or ','", 2);
  std::string password;
  if (!ReadPassword(username, password) || password.empty())
    return Fail("give the password as one line on standard input", 2);
  if (!PasswordHasher::Init()) return Fail("the crypto library did not start");
  auto db = OpenDb(cl, Database::Mode::CreateIfMissing);
  if (!db) return 1;
  const auto hash = PasswordHasher::Hash(password);
  if (!hash) return Fail("could not hash the password");
  switch (db->AddTeacher({username, name, *hash})) {
    case Database::AddResult::Added:
      std::cout << "added teacher " << username << "\n";
      return 0;
    case Database::AddResult::UsernameTaken:
      return Fail("the teacher username '" + username + "' is taken");
    case Database::AddResult::Failed:
      break;
  }
  return Fail("could not add the teacher: " + db->LastError());
}

int Records(const CommandLine& cl) {
  if (!cl.Has("db")) return Fail("records needs --db", 2);
  // MustExist, so a mistyped path is an error rather than a fresh database with an empty list.
  auto db = OpenDb(cl, Database::Mode::MustExist);
  if (!db) return 1;
  // Read whole before printing: a damaged store prints nothing rather
  // than a list that looks complete.
  const auto records = db->Records();
  // A missing result means the read failed. An empty list is a success: it prints nothing and
  // exits 0.
  if (!records) return Fail("could not read the records: " + db->LastError());
  for (const auto& r : *records) std::cout << r.Line() << "\n";
  // Output is buffered, so a full disk may show only at the flush; without it a cut-off list could
  // still exit 0.
  return std::cout.flush() ? 0 : Fail("could not write the list");
}

int Check(const CommandLine& cl) {
  if (!cl.Has("db")) return Fail("check needs --db", 2);
  auto db = OpenDb(cl, Database::Mode::MustExist);
  if (!db) return 1;
  // Problems go to standard error, one a line, with exit code 1; "ok" alone goes to standard
  // output with 0, so a script can rely on either.
  const auto problems = db->Check();
  if (problems.empty()) {
    std::cout << "ok\n";
    return 0;
  }
  for (const auto& p : problems) std::cerr << "dailysteps-server: " << p << "\n";
  return Fail("the database " + cl.Get("db") + " is damaged");
}

// A whole number in [lo, hi] from an option, or the fallback when absent.
std::optional<int> Number(const CommandLine& cl, const std::string& name, int fallback, int lo, int hi) {
  // The fallback is returned as it is, without the range check.
  if (!cl.Has(name)) return fallback;
  const std::string v = cl.Get(name);
  int n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be the number: "30s" reads 30 but stops at the 's', so it is refused. An
  // empty value or one too large for an int sets ec.
  if (ec != std::errc() || p != v.data() + v.size() || n < lo || n > hi) return std::nullopt;
  return n;
}

// Serving thousands of connections needs as many descriptors.
void RaiseDescriptorLimit() {
  rlimit lim{};
  // Lifts the soft limit to the hard one, which needs no privilege: 1024 of 4096 becomes 4096. If
  // it fails, serving goes on with the old limit.
  if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
  }
}

int Serve(const CommandLine& cl, bool demo) {
  const char* command = demo ? "demo" : "serve";
  if (!cl.Has("db")) return Fail(std::string(command) + " needs --db", 2);
  const std::string host = cl.Get("bind", "127.0.0.1");
  const int port = cl.Port("port", kDefaultPort);
  std::string error;
  if (port < 0) return Fail("--port takes a number from 0 to 65535", 2);
  FrontLimits limits;
  // The fallbacks come from a fresh FrontLimits, so an absent option keeps the default set there.
  const auto requestSeconds = Number(cl, "request-seconds", limits.requestSeconds, 1, 3600);
  if (!requestSeconds) return Fail("--request-seconds takes a number from 1 to 3600", 2);
  const auto perAddress = Number(cl, "max-per-address", limits.maxPerAddress, 0, 100000);
  if (!perAddress) return Fail("--max-per-address takes a number from 0 to 100000", 2);
  limits.requestSeconds = *requestSeconds;
  limits.maxPerAddress = *perAddress;
  const auto proxies = TrustedProxies::Parse(cl.Get("trusted-proxy"), &error);
  if (!proxies) return Fail("--trusted-proxy: " + error, 2);
  limits.proxies = *proxies;
  // Only a warning: with the default 256, all clients behind one balancer would share 256
  // connections.
  if (!limits.proxies.Empty() && limits.maxPerAddress != 0)
    std::cerr << "dailysteps-server: warning: --max-per-address " << limits.maxPerAddress
              << " counts a balancer's connections as one address's; give 0 behind it\n";
  // Its account and password are known to everyone.
  if (demo && !IsLoopback(host))
    return Fail("demo serves only on loopback; for a school use serve with accounts from add-student", 2);
  // Without --book the printable book made with the content is served.
  const std::string book = cl.Has("book") ? cl.Get("book") : std::string(DS_DEFAULT_BOOK);
  if (!PasswordHasher::Init()) return Fail("the crypto library did not start");

  // Signals are taken by this thread, so the serving threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that starts them, so this must come before anything
  // that may start one. sigwait below also needs both signals blocked, or they would end the
  // process first.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed would otherwise kill the whole server; now the
  // write just returns an error.
  signal(SIGPIPE, SIG_IGN);
  RaiseDescriptorLimit();

  auto db = OpenDb(cl, Database::Mode::CreateIfMissing);
  if (!db) return 1;
  if (demo) {
    // Done before listening, so the account printed here already works when the first request
    // comes in.
    const DemoAccount account = DemoAccount::FromEnvironment();
    if (!account.Ensure(*db, &error)) return Fail(error);
    std::cout << "demo account: username " << account.username << ", password " << account.password << "\n";
  }
  // An empty path means no book was wanted, so it gets no warning.
  if (!book.empty() && !std::filesystem::is_regular_file(book))
    std::cerr << "dailysteps-server: warning: no book at " << book << "; " << HttpFront::kBookPath
              << " answers 404\n";
  if (!IsLoopback(host))
    std::cerr << "dailysteps-server: warning: serving plain HTTP on " << host
              << "; passwords cross the network unencrypted\n";

  // The front keeps a reference to the service, which is built on the database. Declared in this
  // order, they are destroyed in reverse, the front first.
  SchoolService service(*db);
  HttpFront front(service, book, limits);
  if (!front.Start(host, port, &error)) return Fail(error);
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  // Port() rather than the option, since --port 0 lets the system choose. endl flushes, so a
  // script reading through a pipe sees the line at once.
  std::cout << "listening on http://" << shownHost << ":" << front.Port() << std::endl;
  int sig = 0;
  // This thread sleeps here for the server's whole life; requests are served on other threads.
  sigwait(&stopSignals, &sig);
  front.Stop();
  std::cout << "stopped" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before any file is made: a database created with mode 0644 comes out 0600, for its owner
  // alone.
  umask(077);  // the database holds password hashes and pupils' records
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  // Help that was asked for goes to standard output with 0; a missing command prints the same text
  // to standard error with 2.
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  std::set<std::string> known;
  if (command == "serve" || command == "demo")
    known = {"db", "bind", "port", "book", "request-seconds", "max-per-address", "trusted-proxy"};
  else if (command == "add-student") known = {"db", "username", "student-id", "name"};
  else if (command == "add-teacher") known = {"db", "username", "name"};
  else if (command == "records" || command == "check") known = {"db"};
  else return Fail("unknown command '" + command + "'\n" + kUsage, 2);

  std::string error;
  // Skips the program's name and the command. argc is at least 2 here, so the count is never
  // negative.
  const auto cl = CommandLine::Parse(argc - 2, argv + 2, known, &error);
  if (!cl) return Fail(error + "\n" + kUsage, 2);
  if (command == "serve") return Serve(*cl, false);
  if (command == "demo") return Serve(*cl, true);
  if (command == "add-student") return AddStudent(*cl);
  if (command == "add-teacher") return AddTeacher(*cl);
  if (command == "check") return Check(*cl);
  // Only "records" is left, as unknown names were refused above. A new command needs a line in
  // both chains, or it would end up here.
  return Records(*cl);
}
