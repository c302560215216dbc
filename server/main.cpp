// dailysteps-server: the reference school server and its account tools.
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/command_line.h"
#include "server/database.h"
#include "server/demo_account.h"
#include "server/http_front.h"
#include "server/password_hasher.h"
#include "server/school_service.h"
#include "server/text_rules.h"

using namespace dsserver;

namespace {

constexpr int kDefaultPort = 8765;  // where the app looks by default

const char* const kUsage =
    "usage:\n"
    "  dailysteps-server serve --db FILE [--bind 127.0.0.1] [--port 8765] [--book FILE.pdf]\n"
    "      (the book defaults to the content's book/Quillory.pdf; --book \"\" serves none)\n"
    "  dailysteps-server demo --db FILE [--bind 127.0.0.1] [--port 8765] [--book FILE.pdf]\n"
    "  dailysteps-server add-student --db FILE --username U --student-id S --name NAME  (password on stdin)\n"
    "  dailysteps-server records --db FILE\n";

int Fail(const std::string& message, int code = 1) {
  std::cerr << "dailysteps-server: " << message << "\n";
  return code;
}

std::unique_ptr<Database> OpenDb(const CommandLine& cl, Database::Mode mode) {
  std::string error;
  auto db = Database::Open(cl.Get("db"), mode, &error);
  if (!db) Fail(error);
  return db;
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// One line from standard input, without echo when it is a terminal.
bool ReadPassword(const std::string& username, std::string& out) {
  const bool tty = isatty(STDIN_FILENO);
  termios saved{};
  if (tty) {
    std::cerr << "password for " << username << ": " << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  const bool got = static_cast<bool>(std::getline(std::cin, out));
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return got;
}

int AddStudent(const CommandLine& cl) {
  for (const char* opt : {"db", "username", "student-id", "name"})
    if (!cl.Has(opt)) return Fail(std::string("add-student needs --") + opt, 2);
  const Student base{cl.Get("username"), cl.Get("student-id"), cl.Get("name"), ""};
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

int Records(const CommandLine& cl) {
  if (!cl.Has("db")) return Fail("records needs --db", 2);
  auto db = OpenDb(cl, Database::Mode::MustExist);
  if (!db) return 1;
  for (const auto& r : db->Records()) std::cout << r.Line() << "\n";
  return std::cout.flush() ? 0 : 1;
}

int Serve(const CommandLine& cl, bool demo) {
  if (!cl.Has("db")) return Fail(std::string(demo ? "demo" : "serve") + " needs --db", 2);
  const std::string host = cl.Get("bind", "127.0.0.1");
  const int port = cl.Port("port", kDefaultPort);
  if (port < 0) return Fail("--port takes a number from 0 to 65535", 2);
  // Without --book the printable book made with the content is served.
  const std::string book = cl.Has("book") ? cl.Get("book") : std::string(DS_DEFAULT_BOOK);
  if (!PasswordHasher::Init()) return Fail("the crypto library did not start");

  // Signals are taken by one thread, so the workers started later never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto db = OpenDb(cl, Database::Mode::CreateIfMissing);
  if (!db) return 1;
  if (demo) {
    const DemoAccount account = DemoAccount::FromEnvironment();
    std::string error;
    if (!account.Ensure(*db, &error)) return Fail(error);
    std::cout << "demo account: username " << account.username << ", password " << account.password << "\n";
  }
  if (!book.empty() && !std::filesystem::is_regular_file(book))
    std::cerr << "dailysteps-server: warning: no book at " << book << "; " << HttpFront::kBookPath
              << " answers 404\n";
  if (!IsLoopback(host))
    std::cerr << "dailysteps-server: warning: serving plain HTTP on " << host
              << "; passwords cross the network unencrypted\n";

  SchoolService service(*db);
  HttpFront front(service, book);
  const int bound = front.Bind(host, port);
  if (bound < 0) return Fail("could not listen on " + host + ":" + std::to_string(port));
  const std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  std::cout << "listening on http://" << shownHost << ":" << bound << std::endl;

  std::atomic<bool> served{false};
  std::thread stopper([&front, &served, stopSignals] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // A signal just before serving began would find nothing to stop yet.
    while (!served) {
      front.Stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const bool ok = front.Listen();
  served = true;
  if (!ok) {
    stopper.detach();
    return Fail("the server stopped unexpectedly");
  }
  stopper.join();
  std::cout << "stopped" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  umask(077);  // the database holds password hashes and pupils' records
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  std::set<std::string> known;
  if (command == "serve" || command == "demo") known = {"db", "bind", "port", "book"};
  else if (command == "add-student") known = {"db", "username", "student-id", "name"};
  else if (command == "records") known = {"db"};
  else return Fail("unknown command '" + command + "'\n" + kUsage, 2);

  std::string error;
  const auto cl = CommandLine::Parse(argc - 2, argv + 2, known, &error);
  if (!cl) return Fail(error + "\n" + kUsage, 2);
  if (command == "serve") return Serve(*cl, false);
  if (command == "demo") return Serve(*cl, true);
  if (command == "add-student") return AddStudent(*cl);
  return Records(*cl);
}
