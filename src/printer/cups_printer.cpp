// The CUPS printer. libcups is loaded when the first job goes out rather than linked: with its
// encryption and name-service libraries it would add several megabytes to every start of the program.
#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/numbers.h"
#include "printer/picture_job.h"
#include "printer/print_jobs.h"
#include "printer/printers.h"

namespace kv {

namespace {

struct CupsApi {
  decltype(&::cupsServer) server;
  decltype(&::ippPort) port;
  decltype(&::cupsEncryption) encryption;
  decltype(&::httpConnect2) connect;
  decltype(&::httpClose) close;
  decltype(&::httpSetTimeout) set_timeout;
  decltype(&::cupsGetNamedDest) get_named_dest;
  decltype(&::cupsFreeDests) free_dests;
  decltype(&::cupsCreateJob) create_job;
  decltype(&::cupsStartDocument) start_document;
  decltype(&::cupsWriteRequestData) write_request_data;
  decltype(&::cupsFinishDocument) finish_document;
  decltype(&::cupsCancelJob2) cancel_job;
  decltype(&::cupsLastErrorString) last_error_string;
};

template <class F>
bool Resolve(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// The library's functions, or null with the reason when it cannot be loaded. Loaded once.
const CupsApi* LoadCups(std::string& why) {
  static CupsApi api;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      failure =
          "Печать через CUPS невозможна: не найдена библиотека libcups.so.2 (пакет libcups2). Установите "
          "её или укажите в KOLVENTA_PRINTER каталог или порт принтера.";
    } else if (!(Resolve(library, "cupsServer", api.server) && Resolve(library, "ippPort", api.port) &&
                 Resolve(library, "cupsEncryption", api.encryption) &&
                 Resolve(library, "httpConnect2", api.connect) && Resolve(library, "httpClose", api.close) &&
                 Resolve(library, "httpSetTimeout", api.set_timeout) &&
                 Resolve(library, "cupsGetNamedDest", api.get_named_dest) &&
                 Resolve(library, "cupsFreeDests", api.free_dests) &&
                 Resolve(library, "cupsCreateJob", api.create_job) &&
                 Resolve(library, "cupsStartDocument", api.start_document) &&
                 Resolve(library, "cupsWriteRequestData", api.write_request_data) &&
                 Resolve(library, "cupsFinishDocument", api.finish_document) &&
                 Resolve(library, "cupsCancelJob2", api.cancel_job) &&
                 Resolve(library, "cupsLastErrorString", api.last_error_string))) {
      failure = "Печать через CUPS невозможна: библиотека libcups.so.2 слишком старая.";
    }
  }
  if (!failure.empty()) {
    why = failure;
    return nullptr;
  }
  return &api;
}

// What CUPS said of its last failure, as a sentence.
std::string Reason(const CupsApi& cups) {
  const char* text = cups.last_error_string();
  std::string reason = text && *text ? text : "причина неизвестна";
  if (reason.back() != '.') reason += '.';
  return reason;
}

// A print server is waited for this long at most for the connection and for each request, however
// slowly it answers, and the whole exchange with it ends in three times that.
constexpr int kWaitSeconds = 5;
constexpr int kWholeExchangeSeconds = 3 * kWaitSeconds;

using WaitClock = std::chrono::steady_clock;

// How long the exchange with the scheduler may still take, shared by the program and the thread that
// talks to the scheduler. libcups asks at every quarter of a second without an answer, so a server that
// trickles its answer is given up on as one that is silent.
class Patience {
 public:
  Patience() : whole_end_(WaitClock::now() + std::chrono::seconds(kWholeExchangeSeconds)) {}
  WaitClock::time_point whole_end() const { return whole_end_; }
  // A new request gets the wait anew, within the whole exchange's.
  void NextRequest() {
    std::lock_guard lock(mutex_);
    request_end_ = std::min(whole_end_, WaitClock::now() + std::chrono::seconds(kWaitSeconds));
  }
  int MsLeft() {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(request_end_ - WaitClock::now()).count()));
  }
  bool KeepWaiting() {
    std::lock_guard lock(mutex_);
    if (!abandoned_ && WaitClock::now() < request_end_) return true;
    timed_out_ = true;
    return false;
  }
  bool timed_out() {
    std::lock_guard lock(mutex_);
    return timed_out_;
  }
  // The program has stopped waiting and told the user.
  void Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = timed_out_ = true;
  }
  bool abandoned() {
    std::lock_guard lock(mutex_);
    return abandoned_;
  }

  // The outcome, once the exchange is over.
  std::mutex mutex_;
  std::condition_variable over_;
  bool done_ = false;
  int code_ = 0;
  std::string trouble_;

 private:
  const WaitClock::time_point whole_end_;
  WaitClock::time_point request_end_ = whole_end_;
  bool timed_out_ = false, abandoned_ = false;
};
constexpr double kAskEverySeconds = 0.25;

extern "C" int KeepWaiting(http_t*, void* patience) {
  return static_cast<Patience*>(patience)->KeepWaiting() ? 1 : 0;
}

std::string Where(const CupsApi& cups) {
  const std::string server = cups.server();
  // A local socket is named by its path, a host with its port.
  return !server.empty() && server[0] == '/' ? server : server + ":" + std::to_string(cups.port());
}

std::string Silent(const std::string& where) {
  return WrapWords("Система печати CUPS (" + where + ") не отвечает: ответа нет уже " +
                   std::to_string(kWaitSeconds) + " секунд. Печать прекращена.");
}

// Whether nothing listens where the scheduler should be (libcups tells a refused connection no
// differently from a host that cannot be reached): its socket is missing or refuses, or every address
// of its host refuses the connection.
bool NothingListens(const std::string& server, int port, int wait_ms) {
  auto refused = [wait_ms](int fd, const sockaddr* address, socklen_t length) {
    if (fd < 0) return false;
    int error = connect(fd, address, length) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      struct pollfd p = {fd, POLLOUT, 0};
      socklen_t size = sizeof error;
      if (poll(&p, 1, wait_ms) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = ETIMEDOUT;
    }
    close(fd);
    return error == ECONNREFUSED || error == ENOENT;
  };
  if (!server.empty() && server[0] == '/') {
    struct sockaddr_un local;
    std::memset(&local, 0, sizeof local);
    local.sun_family = AF_UNIX;
    if (server.size() >= sizeof local.sun_path) return false;
    std::memcpy(local.sun_path, server.data(), server.size());
    return refused(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), reinterpret_cast<sockaddr*>(&local),
                   sizeof local);
  }
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* list = nullptr;
  if (getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return false;
  bool all_refused = list != nullptr;
  for (const addrinfo* a = list; a && all_refused; a = a->ai_next) {
    all_refused = refused(socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol),
                          a->ai_addr, a->ai_addrlen);
  }
  freeaddrinfo(list);
  return all_refused;
}

}  // namespace

int CupsPrinter::PrintLine(const std::string& cp866_line) {
  lines_.push_back(cp866_line);
  return 0;
}

int CupsPrinter::EndPrinting() {
  if (lines_.empty()) return 0;
  const std::string job = Utf8TextJob(lines_);
  lines_.clear();
  return Submit(job, "text/plain;charset=utf-8", "Колвента: расчет трансформатора");
}

int CupsPrinter::PrintPicture(const GraphicsScreen& picture) {
  const std::string png = PicturePaperPng(picture);
  if (png.empty()) return Fail(err::kDeviceUnavailable, WrapWords(PictureNotEncodedReason()));
  return Submit(png, "image/png", "Колвента: схема");
}

namespace {

struct Outcome {
  int code = 0;
  std::string trouble;
};

// The whole exchange with the scheduler for one job, in a thread of its own.
Outcome Exchange(Patience& patience, const CupsApi& cups, const std::string& queue, const std::string& data,
                 const char* format, const char* title) {
  constexpr int kNotReached = err::kDeviceUnavailable;
  auto fail = [](const std::string& text) { return Outcome{kNotReached, WrapWords(text)}; };
  const std::string server = cups.server();
  const int port = cups.port();
  const std::string where = Where(cups);
  // Our own connection, closed after the job: nothing stays open between jobs.
  patience.NextRequest();
  http_t* http = cups.connect(server.c_str(), port, nullptr, AF_UNSPEC, cups.encryption(), 1,
                              patience.MsLeft(), nullptr);
  if (!http) {
    // Refused or not: asked within what is left of the connection's wait (a refusal comes at once).
    if (NothingListens(server, port, std::max(patience.MsLeft(), 200)))
      return fail("Принтер не найден: система печати CUPS (" + where + ") не запущена.");
    return fail("Принтер не найден: нет связи с системой печати CUPS (" + where + "): " + Reason(cups));
  }
  struct Connection {
    const CupsApi& cups;
    http_t* http;
    ~Connection() { cups.close(http); }
  } connection{cups, http};
  cups.set_timeout(http, kAskEverySeconds, KeepWaiting, &patience);
  const Outcome silent{kNotReached, Silent(where)};

  patience.NextRequest();
  cups_dest_t* dest = cups.get_named_dest(http, queue.empty() ? nullptr : queue.c_str(), nullptr);
  if (!dest && patience.timed_out()) return silent;
  if (!dest) {
    const std::string which = queue.empty() ? "" : " «" + queue + "»";
    return fail("Принтер" + which + " не найден: " + Reason(cups));
  }
  struct Dest {
    const CupsApi& cups;
    cups_dest_t* dest;
    ~Dest() { cups.free_dests(1, dest); }
  } owned{cups, dest};
  const std::string name = dest->name;
  auto refused = [&] {
    if (patience.timed_out()) return silent;
    return fail("Принтер «" + name + "» не принял задание: " + Reason(cups));
  };

  // The user's options for the destination go with the job, as with lp.
  patience.NextRequest();
  const int job = cups.create_job(http, dest->name, title, dest->num_options, dest->options);
  if (job <= 0) return refused();
  // A job that was not printed whole, or that the program gave up waiting for, leaves nothing queued:
  // it is cancelled (the answer waited for within what is left of the exchange).
  auto cancelled = [&](Outcome outcome) {
    patience.NextRequest();
    cups.cancel_job(http, dest->name, job, 1);
    return outcome;
  };
  if (patience.abandoned()) return cancelled(silent);
  patience.NextRequest();
  if (cups.start_document(http, dest->name, job, title, format, 1) != HTTP_STATUS_CONTINUE ||
      cups.write_request_data(http, data.data(), data.size()) != HTTP_STATUS_CONTINUE)
    return cancelled(refused());
  patience.NextRequest();
  // A server that took the document and then fell silent has not printed it.
  if (cups.finish_document(http, dest->name) > IPP_STATUS_OK_CONFLICTING || patience.timed_out())
    return cancelled(refused());
  return {};
}

}  // namespace

int CupsPrinter::Submit(const std::string& data, const char* format, const char* title) {
  std::string why;
  const CupsApi* cups = LoadCups(why);
  if (!cups) return Fail(err::kDeviceUnavailable, WrapWords(why));
  // libcups waits for some answers on connections of its own, past any limit of ours: the exchange runs
  // in a thread, which is left to finish alone (and cancel its job) once the whole wait is over.
  auto patience = std::make_shared<Patience>();
  std::thread exchange([patience, cups, queue = queue_, data, format, title] {
    Outcome outcome = Exchange(*patience, *cups, queue, data, format, title);
    std::lock_guard lock(patience->mutex_);
    patience->code_ = outcome.code;
    patience->trouble_ = std::move(outcome.trouble);
    patience->done_ = true;
    patience->over_.notify_all();
  });
  std::unique_lock lock(patience->mutex_);
  const bool over = patience->over_.wait_until(lock, patience->whole_end() + std::chrono::milliseconds(500),
                                               [&] { return patience->done_; });
  lock.unlock();
  if (!over) {
    patience->Abandon();
    exchange.detach();
    return Fail(err::kDeviceUnavailable, Silent(Where(*cups)));
  }
  exchange.join();
  return patience->code_ == 0 ? 0 : Fail(patience->code_, patience->trouble_);
}

}  // namespace kv
