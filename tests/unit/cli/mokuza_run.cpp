/*
 * Builds one sh command line and runs it with std::system: change into the folder, unset
 * XDG_RUNTIME_DIR, force C.UTF-8, add the caller's variables unquoted so sh splits them into
 * words, optionally drop to uid and gid 65534, then run mokuza in its own session with setsid -w.
 * Output and error go to files in a separate temp folder and are read back once the shell returns.
 */
#include "unit/cli/mokuza_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/temp_folder.h"

namespace mokuza::test {
namespace {

// A word for sh: every byte kept, non-UTF-8 ones included.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    // Each single quote ends the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

MokuzaRun RunMokuza(const std::filesystem::path& folder, const std::vector<std::string>& args, const MokuzaOptions& options) {
    TempFolder streams;  // apart from the folder, so a scan of it never meets them
    std::string command = "cd " + Quoted(folder.string()) + " && env -u XDG_RUNTIME_DIR LC_ALL=C.UTF-8 " + options.environment + " ";
    if (options.asUnprivileged) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    command += "setsid -w " + Quoted(std::string(MOKUZA_BINARY_DIR) + "/cli/mokuza");
    for (const auto& a : args) command += " " + Quoted(a);
    command += " <" + (options.stdinFile.empty() ? std::string("/dev/null") : Quoted(options.stdinFile));
    command += " >" + Quoted((streams / "out").string()) + " 2>" + Quoted((streams / "err").string());
    const int raw = std::system(command.c_str());
    MokuzaRun run;
    // A shell that did not exit normally, for example one killed by a signal, reports -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = streams.read("out");
    run.err = streams.read("err");
    return run;
}

}  // namespace mokuza::test
