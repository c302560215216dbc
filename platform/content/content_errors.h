#pragma once
// Where content errors go: to the log while the game runs, to a collector
// while the content is being checked (or while a test listens).
#include <string>
#include <vector>

namespace ds {

class ContentErrors {
 public:
  static void Report(const std::string& line);

  // While alive, errors are collected here instead of going to the log.
  // Collectors nest; the innermost one gets the lines.
  class Collector {
   public:
    Collector();
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

   private:
    std::vector<std::string> lines_;
    Collector* outer_;
    friend class ContentErrors;
  };

 private:
  static Collector*& Current();
};

}  // namespace ds
