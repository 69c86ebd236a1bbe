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

#include <cerrno>
#include <cstring>
#include <string>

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

// A print server that does not answer is waited for this long, for the connection and for each request.
constexpr int kWaitSeconds = 5;

extern "C" int GiveUpWaiting(http_t*, void* timed_out) {
  *static_cast<bool*>(timed_out) = true;
  return 0;
}

// Whether nothing listens where the scheduler should be (libcups tells a refused connection no
// differently from a host that cannot be reached): its socket is missing or refuses, or every address
// of its host refuses the connection.
bool NothingListens(const std::string& server, int port) {
  auto refused = [](int fd, const sockaddr* address, socklen_t length) {
    if (fd < 0) return false;
    int error = connect(fd, address, length) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      struct pollfd p = {fd, POLLOUT, 0};
      socklen_t size = sizeof error;
      if (poll(&p, 1, kWaitSeconds * 1000) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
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

int CupsPrinter::Submit(const std::string& data, const char* format, const char* title) {
  constexpr int kNotReached = err::kDeviceUnavailable;
  std::string why;
  const CupsApi* cups = LoadCups(why);
  if (!cups) return Fail(kNotReached, WrapWords(why));
  const std::string server = cups->server();
  const int port = cups->port();
  // A local socket is named by its path, a host with its port.
  const std::string where =
      !server.empty() && server[0] == '/' ? server : server + ":" + std::to_string(port);
  // Our own connection, closed after the job: nothing stays open between jobs.
  http_t* http = cups->connect(server.c_str(), port, nullptr, AF_UNSPEC, cups->encryption(), 1,
                               kWaitSeconds * 1000, nullptr);
  if (!http) {
    if (NothingListens(server, port))
      return Fail(kNotReached,
                  WrapWords("Принтер не найден: система печати CUPS (" + where + ") не запущена."));
    return Fail(kNotReached, WrapWords("Принтер не найден: нет связи с системой печати CUPS (" + where +
                                       "): " + Reason(*cups)));
  }
  struct Connection {
    const CupsApi& cups;
    http_t* http;
    ~Connection() { cups.close(http); }
  } connection{*cups, http};
  // Every request gives up when the scheduler has been silent for the wait.
  bool timed_out = false;
  cups->set_timeout(http, kWaitSeconds, GiveUpWaiting, &timed_out);
  const std::string silent = "Система печати CUPS (" + where + ") не отвечает: ответа нет уже " +
                             std::to_string(kWaitSeconds) + " секунд. Печать прекращена.";

  cups_dest_t* dest = cups->get_named_dest(http, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
  if (!dest && timed_out) return Fail(kNotReached, WrapWords(silent));
  if (!dest) {
    const std::string which = queue_.empty() ? "" : " «" + queue_ + "»";
    return Fail(kNotReached, WrapWords("Принтер" + which + " не найден: " + Reason(*cups)));
  }
  struct Dest {
    const CupsApi& cups;
    cups_dest_t* dest;
    ~Dest() { cups.free_dests(1, dest); }
  } owned{*cups, dest};
  const std::string name = dest->name;
  auto refused = [&] {
    if (timed_out) return Fail(kNotReached, WrapWords(silent));
    return Fail(kNotReached, WrapWords("Принтер «" + name + "» не принял задание: " + Reason(*cups)));
  };

  // The user's options for the destination go with the job, as with lp.
  const int job = cups->create_job(http, dest->name, title, dest->num_options, dest->options);
  if (job <= 0) return refused();
  if (cups->start_document(http, dest->name, job, title, format, 1) != HTTP_STATUS_CONTINUE ||
      cups->write_request_data(http, data.data(), data.size()) != HTTP_STATUS_CONTINUE) {
    const int code = refused();
    cups->cancel_job(http, dest->name, job, 1);
    return code;
  }
  if (cups->finish_document(http, dest->name) > IPP_STATUS_OK_CONFLICTING) {
    const int code = refused();
    cups->cancel_job(http, dest->name, job, 1);
    return code;
  }
  return 0;
}

}  // namespace kv
