// The command line as one CLI11 app: the subcommands' own declarations, the
// help, the version, and the exit statuses of a wrong command line.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/labels.h"
#include "cli/subcommands.h"
#include "core/program_state.h"
#include "core/utf.h"

namespace mokuza::cli {

int Fail(Io& io, std::u16string_view message, int status) {
    io.err << "mokuza: " << Utf16ToUtf8(message) << "\n";
    return status;
}

int Fail(Io& io, std::string_view message, int status) {
    io.err << "mokuza: " << message << "\n";
    return status;
}

std::string VersionText() {
    std::string label = Utf16ToUtf8(ProgramState{}.versionLabel);
    // The seal's label carries a blank for its layout; a script wants none.
    while (!label.empty() && label.back() == ' ') label.pop_back();
    return "mokuza " + label;
}

// Builds the whole app in order: localized help headings, the last-wins option policy, the global
// --version flag, at most one subcommand, each subcommand from its Define function, then the help
// subcommand, and finally the regrouping of every subcommand's help.
CommandLine::CommandLine() : app_(std::make_unique<CLI::App>(
                                 Say("Date seals for scripts and checks: make, read, compare and find them.",
                                     "日付印のコマンドラインツール：印影の作成・閲覧・照合・検索"),
                                 "mokuza")) {
    CLI::App& app = *app_;
    auto formatter = std::make_shared<CLI::Formatter>();
    // CLI11's headings are relabelled only under a Japanese locale; otherwise the English defaults
    // stay.
    if (JapaneseLabels()) {
        formatter->label("Usage", "使い方");
        formatter->label("OPTIONS", "オプション");
        formatter->label("SUBCOMMAND", "サブコマンド");
        formatter->label("Positionals", "引数");
        formatter->label("REQUIRED", "必須");
        formatter->label("Excludes", "併用不可");
    }
    formatter->column_width(34);
    app.formatter(formatter);
    app.set_help_flag("-h,--help", Say("print this help and exit", "この説明を表示して終了します"));
    // Scripts that repeat an option mean the last one, as with most tools.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->group(Say("Options", "オプション"));
    app.add_flag("--version", version_, Say("print the version and exit", "バージョンを表示して終了します"));
    // Zero or one subcommand: "mokuza --version" parses without one, and two subcommands on one
    // line are refused.
    app.require_subcommand(0, 1);
    app.footer(Say("Exit statuses: 0 done; 1 texts differ, a file unreadable (read, scan), no time source, output not written;\n"
                   "  2 input or seal refused (no seal, wrong password, a check failed); 3 compare: a file unreadable;\n"
                   "  4 scan --fail-if-none: no seal found; 5 a viewing password is needed and there is no terminal; 64 wrong command line.\n"
                   "Run 'mokuza help COMMAND' or 'mokuza COMMAND --help' for one command.",
                   "終了ステータス: 0 成功、1 不一致・ファイルが読めない（read、scan）・時刻源なし・書き込めない、\n"
                   "  2 入力または印影の拒否（印影なし、パスワード違い、チェック不合格）、3 compare: ファイルが読めない、\n"
                   "  4 scan --fail-if-none: 印影なし、5 閲覧用パスワードが必要（端末なし）、64 コマンドラインの誤り\n"
                   "各コマンドの説明: mokuza help COMMAND または mokuza COMMAND --help"));

    // This order is the order of subcommands_, which commandNames returns and help searches.
    for (auto define : {DefineVersion, DefineTemplate, DefineSeal, DefineTime, DefineRender, DefineRead, DefineCompare, DefineScan})
        add(define(app));

    // help is added after the loop, so it is not in subcommands_; help() and run() handle it on
    // their own.
    help_ = app.add_subcommand("help", Say("print the help of mokuza or of one command", "mokuza または各コマンドの説明を表示します"));
    help_->add_option("COMMAND", helpTopic_, Say("the command to explain", "説明するコマンド"));
    const std::string optionsGroup = Say("Options", "オプション");
    app.get_help_ptr()->group(optionsGroup);
    // An empty filter returns every subcommand, help included, so help also gets the Commands
    // group and its help flag goes into the Options group.
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->group(Say("Commands", "コマンド"));
        sub->footer("");  // the exit statuses are in each command's own description
        sub->get_help_ptr()->group(optionsGroup);
        // A positional's name says what it is; CLI11's type word adds nothing.
        for (CLI::Option* option : sub->get_options([](CLI::Option* o) { return o->get_positional(); })) option->type_name("");
    }
}

CommandLine::~CommandLine() = default;

void CommandLine::add(Subcommand subcommand) { subcommands_.push_back(std::move(subcommand)); }

// Looks in subcommands_ first, then at help itself. Any other name gives an empty string, which
// run turns into an unknown-command failure.
std::string CommandLine::help(const std::string& command) const {
    // App::help() would follow the subcommand just parsed ("help" itself).
    if (command.empty()) return app_->get_formatter()->make_help(app_.get(), "mokuza", CLI::AppFormatMode::Normal);
    for (const auto& s : subcommands_)
        if (s.app->get_name() == command) return s.app->help("mokuza");
    if (command == help_->get_name()) return help_->help("mokuza");
    return {};
}

std::vector<std::string> CommandLine::commandNames() const {
    std::vector<std::string> names;
    for (const auto& s : subcommands_) names.push_back(s.app->get_name());
    return names;
}

int CommandLine::run(int argc, char** argv, Io& io) {
    CLI::App& app = *app_;
    // A bare "mokuza" prints the top-level help on standard error and counts as a usage error
    // (64), not as a help request.
    if (argc <= 1) {
        io.err << help("");
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // A --help after a subcommand shows that subcommand's help: the loop returns on the first
        // parsed subcommand, and the top-level help follows only when none was parsed.
        for (const CLI::App* sub : app.get_subcommands()) {
            io.out << help(sub->get_name());
            return kExitOk;
        }
        io.out << help("");
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        io.err << "mokuza: " << e.what() << "\n";
        // Builds a hint naming the parsed subcommand, such as "mokuza help seal" when seal's
        // options were wrong, or plain "mokuza help" when no subcommand was reached.
        std::string where = "mokuza help";
        for (const CLI::App* sub : app.get_subcommands()) where += " " + sub->get_name();
        io.err << Say("(see: ", "（説明: ") << where << Say(")", "）") << "\n";
        return kExitUsage;
    }
    // --version wins over any subcommand given with it, because it is checked before help and the
    // runners.
    if (version_) {
        io.out << VersionText() << "\n";
        return kExitOk;
    }
    if (help_->parsed()) {
        const std::string text = help(helpTopic_);
        if (text.empty()) return Fail(io, Say("unknown command: ", "そのようなコマンドはありません: ") + helpTopic_, kExitUsage);
        io.out << text;
        return kExitOk;
    }
    // Runs the parsed subcommand; require_subcommand(0, 1) allows at most one.
    for (const auto& s : subcommands_)
        if (s.app->parsed()) return s.run(io);
    // Reached when the options parsed but neither --version nor any subcommand was given.
    io.err << help("");
    return kExitUsage;
}

int RunCommandLine(int argc, char** argv, Io& io) {
    CommandLine commandLine;
    return commandLine.run(argc, argv, io);
}

}  // namespace mokuza::cli
