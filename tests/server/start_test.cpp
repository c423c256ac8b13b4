// The server program refuses to start where it cannot serve: one line on standard error and status 1.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the server program that is built beside this test and waits for it to end.
Outcome RunServer(const std::string& folder, std::vector<std::string> args) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tarvik-server";
    args.insert(args.begin(), program.string());
    const std::string outPath = folder + "/out.txt", errPath = folder + "/err.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) return outcome;
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    outcome.out = slurp(outPath);
    outcome.err = slurp(errPath);
    return outcome;
}

// A listening socket on a loopback port the system picks, held for the test. It allows others to share
// the port, as a server that opted in would: the server must still not listen beside it.
class BusyPort {
  public:
    BusyPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t size = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~BusyPort() { ::close(fd_); }
    BusyPort(const BusyPort&) = delete;
    BusyPort& operator=(const BusyPort&) = delete;
    std::string Port() const { return std::to_string(port_); }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

bool OneLine(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(ServerStart, APortInUseIsRefused) {
    const tarvik::testing::TempFolder folder;
    const BusyPort api, hub;
    // Each port alone: the other is left to the system to pick.
    for (const auto& [flag, port] : {std::pair{"--api-port", api.Port()}, {"--hub-port", hub.Port()}}) {
        const std::string other = std::string(flag) == "--api-port" ? "--hub-port" : "--api-port";
        const Outcome run =
            RunServer(folder.Path(), {"--db", folder.Path() + "/server.db", flag, port, other, "0"});
        EXPECT_EQ(run.status, 1) << flag;
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find("127.0.0.1:" + port), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("listening"), std::string::npos) << run.out;
    }
}

TEST(ServerStart, ADatabaseOfAnotherShapeIsRefused) {
    const tarvik::testing::TempFolder folder;
    const std::string path = folder.Path() + "/other.db";
    {
        SQLite::Database other(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE players(x INTEGER); INSERT INTO players VALUES(1)");
    }
    const Outcome run = RunServer(folder.Path(), {"--db", path, "--api-port", "0", "--hub-port", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("\"players\""), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("listening"), std::string::npos) << run.out;
    // Nothing was added to a file that is not the server's.
    SQLite::Database other(path, SQLite::OPEN_READONLY);
    EXPECT_EQ(other.execAndGet("SELECT COUNT(*) FROM sqlite_master").getInt(), 1);
    EXPECT_EQ(other.execAndGet("PRAGMA journal_mode").getString(), "delete");
}

}  // namespace
