// A print scheduler on a loopback port for the tests: it speaks just enough IPP over HTTP for libcups
// to print to its one queue "q", answers each operation as the test tells it to (well, with an error,
// late, a byte at a time or never), and records the operations it was asked for.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kv::testing {

class FakeScheduler {
 public:
  static constexpr int kJob = 7;
  static constexpr uint16_t kSendDocument = 0x0006, kCreateJob = 0x0005, kCancelJob = 0x0008;
  // Any other operation: the queue's attributes.
  static constexpr uint16_t kOther = 0;

  enum class Answer {
    kWell,
    kBroken,             // status 0x0500 with the message "The document broke."
    kIgnoredAttributes,  // 0x0001: done, some attributes ignored
    kNever,              // read whole, never answered
    kOneByteEvery4s,     // answered a byte at a time, each 4 s after the last, for 40 s at most
    kRefusedBeforeBody,  // the document refused by HTTP before it is sent (413)
  };

  explicit FakeScheduler(std::map<uint16_t, Answer> answers = {}) : answers_(std::move(answers)) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(a.sin_port);
    accepter_ = std::thread([this] {
      for (;;) {
        const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        std::lock_guard lock(mutex_);
        if (stopping_) {
          close(c);
          return;
        }
        open_.push_back(c);
        connections_.emplace_back([this, c] { Serve(c); });
      }
    });
  }
  ~FakeScheduler() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (int c : open_) shutdown(c, SHUT_RDWR);
    }
    shutdown(fd_, SHUT_RDWR);
    accepter_.join();
    for (auto& t : connections_) t.join();
    for (int c : open_) close(c);
    close(fd_);
  }
  FakeScheduler(const FakeScheduler&) = delete;
  FakeScheduler& operator=(const FakeScheduler&) = delete;

  int port() const { return port_; }
  std::string where() const { return "127.0.0.1:" + std::to_string(port_); }
  std::vector<uint16_t> Operations() {
    std::lock_guard lock(mutex_);
    return operations_;
  }
  // Whether a request has come (the program is in its exchange with the scheduler).
  bool Asked() {
    std::lock_guard lock(mutex_);
    return !operations_.empty();
  }

 private:
  Answer AnswerTo(uint16_t op) const {
    auto it = answers_.find(op);
    if (it == answers_.end() && op != kSendDocument && op != kCreateJob && op != kCancelJob)
      it = answers_.find(kOther);
    return it == answers_.end() ? Answer::kWell : it->second;
  }
  bool Stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  // One connection: requests in turn until the client closes it.
  void Serve(int c) {
    std::string in;
    for (;;) {
      std::string body;
      bool refused = false;
      if (!ReadRequest(c, in, body, refused)) break;
      if (refused) {
        Record(kSendDocument);
        const std::string no =
            "HTTP/1.1 413 Request Entity Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (write(c, no.data(), no.size()) < 0) break;
        break;
      }
      if (body.size() < 8) break;
      const uint16_t op = static_cast<uint16_t>((static_cast<unsigned char>(body[2]) << 8) |
                                                static_cast<unsigned char>(body[3]));
      Record(op);
      const Answer answer = AnswerTo(op);
      if (answer == Answer::kNever) continue;
      const std::string response = Response(op, body.substr(4, 4), answer);
      const std::string http = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                               std::to_string(response.size()) + "\r\n\r\n" + response;
      if (answer == Answer::kOneByteEvery4s) {
        for (size_t i = 0; i < http.size() && i < 10; ++i) {
          if (write(c, &http[i], 1) != 1) break;
          struct pollfd p = {c, POLLRDHUP, 0};
          if (poll(&p, 1, 4000) != 0 || Stopping()) break;
        }
        break;
      }
      if (write(c, http.data(), http.size()) != static_cast<ssize_t>(http.size())) break;
    }
    shutdown(c, SHUT_RDWR);  // closed when the scheduler goes
  }

  void Record(uint16_t op) {
    std::lock_guard lock(mutex_);
    operations_.push_back(op);
  }

  static bool Fill(int c, std::string& in) {
    char buffer[4096];
    const ssize_t n = read(c, buffer, sizeof buffer);
    if (n <= 0) return false;
    in.append(buffer, static_cast<size_t>(n));
    return true;
  }

  // An HTTP request's body, with or without chunks, taken from the front of `in`. A document (the one
  // request sent in chunks) may be refused before its body.
  bool ReadRequest(int c, std::string& in, std::string& body, bool& refused) {
    size_t end;
    while ((end = in.find("\r\n\r\n")) == std::string::npos)
      if (!Fill(c, in)) return false;
    std::string head = in.substr(0, end);
    in.erase(0, end + 4);
    for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool chunked = head.find("transfer-encoding: chunked") != std::string::npos;
    if (chunked && AnswerTo(kSendDocument) == Answer::kRefusedBeforeBody) {
      refused = true;
      return true;
    }
    if (head.find("expect: 100-continue") != std::string::npos) {
      const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
      if (write(c, go.data(), go.size()) != static_cast<ssize_t>(go.size())) return false;
    }
    if (chunked) {
      for (;;) {
        size_t line;
        while ((line = in.find("\r\n")) == std::string::npos)
          if (!Fill(c, in)) return false;
        const size_t size = std::stoul(in.substr(0, line), nullptr, 16);
        while (in.size() < line + 2 + size + 2)
          if (!Fill(c, in)) return false;
        body += in.substr(line + 2, size);
        in.erase(0, line + 2 + size + 2);
        if (size == 0) return true;
      }
    }
    size_t length = 0;
    if (const size_t at = head.find("content-length:"); at != std::string::npos)
      length = std::stoul(head.substr(at + 15));
    while (in.size() < length)
      if (!Fill(c, in)) return false;
    body = in.substr(0, length);
    in.erase(0, length);
    return true;
  }

  static std::string Attribute(char tag, const std::string& name, const std::string& value) {
    std::string a(1, tag);
    a += static_cast<char>(name.size() >> 8);
    a += static_cast<char>(name.size() & 0xFF);
    a += name;
    a += static_cast<char>(value.size() >> 8);
    a += static_cast<char>(value.size() & 0xFF);
    return a + value;
  }
  static std::string Integer(int v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
  }

  static std::string Response(uint16_t op, const std::string& request_id, Answer answer) {
    const uint16_t status = answer == Answer::kBroken              ? 0x0500
                            : answer == Answer::kIgnoredAttributes ? 0x0001
                                                                   : 0x0000;
    std::string r = std::string("\x02\x00", 2) + static_cast<char>(status >> 8) +
                    static_cast<char>(status & 0xFF) + request_id;
    r += '\x01';
    r += Attribute('\x47', "attributes-charset", "utf-8");
    r += Attribute('\x48', "attributes-natural-language", "en");
    if (answer == Answer::kBroken) r += Attribute('\x41', "status-message", "The document broke.");
    if (op == kCreateJob) {
      r += '\x02';
      r += Attribute('\x21', "job-id", Integer(kJob));
    } else if (op != kSendDocument && op != kCancelJob) {
      r += '\x04';
      r += Attribute('\x42', "printer-name", "q");
      r += Attribute('\x45', "printer-uri-supported", "ipp://localhost/printers/q");
      r += Attribute('\x23', "printer-state", Integer(3));
      r += Attribute('\x22', "printer-is-accepting-jobs", std::string(1, '\x01'));
    }
    return r + '\x03';
  }

  const std::map<uint16_t, Answer> answers_;
  int fd_ = -1, port_ = 0;
  std::thread accepter_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<int> open_;
  std::vector<std::thread> connections_;
  std::vector<uint16_t> operations_;
};

}  // namespace kv::testing
