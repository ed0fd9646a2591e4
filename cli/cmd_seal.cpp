// mokuza seal --org ORG --name NAME [--date yy.mm.dd] [--user-code CODE]
//             [--password PW] [--text TEXT | --text-file FILE]
//             [--source SOURCE | --config DIR] -o FILE
// Makes the finished seal the way a stamp does: personalised with the
// registration's checks, messages and template choice, then given its hidden
// record (free text, optional viewing password) with the stamp's checks.
// It touches no settings file. The stamp date and time come from the time
// service, as in the program: --source, else the timeserver.dt the program
// reads (cli/time_settings.h), else the national NTP service; when none
// answers, the PC's date and 9:00:00 with the notice, and the seal is still
// made.

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <thread>
#include <variant>

#include <CLI/CLI.hpp>

#include "cli/input_file.h"
#include "cli/labels.h"
#include "cli/output_file.h"
#include "cli/reading_support.h"
#include "cli/source_option.h"
#include "cli/subcommands.h"
#include "cli/time_settings.h"
#include "core/atomic_file.h"
#include "core/program_state.h"
#include "core/seal_date.h"
#include "core/settings.h"
#include "core/user_code.h"
#include "core/path_text.h"
#include "core/utf.h"
#include "platform/net/system_network.h"
#include "seal/personalise.h"
#include "seal/registration.h"
#include "seal/template.h"
#include "record/embed_record.h"
#include "record/hidden_record.h"
#include "time/time_service.h"

namespace mokuza::cli {
namespace {

constexpr std::size_t kSealDateChars = 8;
constexpr std::size_t kShortestUserCode = 6;

// What the command line asks for, as the program holds text.
struct SealRequest {
    std::u16string organization;
    std::u16string personName;
    std::optional<std::u16string> sealDate;  // today when absent
    std::optional<std::u16string> userCode;  // this installation's when absent
    std::optional<std::u16string> password;  // the viewing password, when wanted
    std::u16string text;                     // embedded text, CR LF line breaks
    std::string output;
    TimeServiceConfig timeService;
};

// A refusal of the command line: the message and the exit status it earns.
struct Refusal {
    std::u16string message;
    int status;
};

// The command line as CLI11 leaves it, before any check of the program.
struct SealArgs {
    std::optional<std::string> organization, personName, sealDate, userCode, text, textFile;
    TimeSourceArgs time;
    PasswordArgs password;
    std::string output;
};

std::optional<Refusal> readText(const std::optional<std::string>& value, std::string_view name, std::u16string& into) {
    if (!value) return std::nullopt;
    auto text = Utf8ToUtf16(*value);
    if (!text) return Refusal{u16(std::string(name) + " is not valid UTF-8"), kExitUsage};
    into = std::move(*text);
    return std::nullopt;
}

std::variant<SealRequest, Refusal> parseRequest(const SealArgs& args, Io& io) {
    const int stdinUses = (args.textFile && IsStandardStream(*args.textFile)) + (args.password.file && IsStandardStream(*args.password.file));
    if (stdinUses > 1) return Refusal{u16(Say("standard input (-) can be read only once", "標準入力（-）は一度しか読めません")), kExitUsage};
    SealRequest request;
    request.output = args.output;
    // Missing texts go to the registration checks, which name what is missing.
    if (auto r = readText(args.organization, "--org", request.organization)) return *r;
    if (auto r = readText(args.personName, "--name", request.personName)) return *r;
    if (args.sealDate) {
        request.sealDate.emplace();
        if (auto r = readText(args.sealDate, "--date", *request.sealDate)) return *r;
        if (request.sealDate->size() != kSealDateChars)
            return Refusal{u"日付は8文字（例 06.08.25）で指定して下さい。", kExitRefused};
        *request.sealDate = HalfWidthSealDate(*request.sealDate);
        if (auto drawable = CheckSealDateDrawable(*request.sealDate); !drawable) return Refusal{drawable.error(), kExitRefused};
    }
    if (args.userCode) {
        request.userCode.emplace();
        if (auto r = readText(args.userCode, "--user-code", *request.userCode)) return *r;
        const auto& code = *request.userCode;
        const bool letters = std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
        if (!letters || code.size() < kShortestUserCode)
            return Refusal{u"ユーザーコードは6文字以上の大文字の英字で指定して下さい。", kExitRefused};
    }
    {
        const std::string* source = args.time.source ? &*args.time.source : nullptr;
        auto settings = TimeSettingsForCommandLine(source, args.time.config ? &*args.time.config : nullptr);
        // A wrong --source is a usage error; a wrong timeserver.dt a refused input.
        if (!settings) return Refusal{settings.error(), source ? kExitUsage : kExitRefused};
        request.timeService = std::move(settings->config);
    }
    SealReadProblem problem;
    auto password = GivenPassword(io, args.password, problem);
    if (!password) return Refusal{password.error(), problem == SealReadProblem::Usage ? kExitUsage : kExitFailure};
    request.password = std::move(*password);
    // The stamp command's first check, before anything is made.
    if (auto checked = record::CheckViewingPassword(request.password); !checked) return Refusal{checked.error(), kExitRefused};
    if (args.text) {
        if (auto r = readText(args.text, "--text", request.text)) return *r;
        request.text = ToCrLf(request.text);
    }
    if (args.textFile) {
        auto text = ReadUserTextFile(io, *args.textFile);
        if (!text) return Refusal{text.error(), kExitFailure};
        request.text = std::move(*text);
    }
    return request;
}

// The moment of the stamp as the record takes it from the time service:
// yyyy/mm/dd (yy/mm/dd from the PC's calendar) and h:mm:ss, with the PC's
// own time of day beside it.
struct StampMoment {
    std::u16string serviceDate;
    std::u16string serviceTime;
    TimeOfDay pcTime;
};

// The time service, falling back as the program does: the PC's date, 9:00:00
// and the notice, and the stamp goes ahead.
StampMoment serviceMoment(Io& io, const TimeServiceConfig& config) {
    platform::SystemNetwork network;
    ProgramState state;
    const TimeServiceResult result = TimeService(state, network, config, SystemTimeServiceClock());
    if (!result.answered()) {
        for (const std::string& failure : result.failures) io.err << "mokuza: " << failure << "\n";
        io.err << "mokuza: " << Utf16ToUtf8(kServiceNotice) << "\n";
    }
    return {state.serviceDate, state.serviceTime, LocalTimeOfDay()};
}

struct SealFile {
    int templateNumber = 0;
    std::string bytes;
};

// The personalised seal for the request; the stamp's extras (hidden record)
// go into these bytes before they are written.
Expected<SealFile> makeSealFile(const SealRequest& request, const StampMoment& moment) {
    const auto registered = CheckRegistration(request.organization, request.personName);
    if (!registered) return Failure{registered.error()};
    const int number = registered->templateNumber;
    const auto sealTemplate = LookupTemplate(number);
    if (!sealTemplate) return Failure{sealTemplate.error()};

    SealValues values;
    values.organization = request.organization;
    values.personName = request.personName;
    values.sealDate = request.sealDate ? *request.sealDate : ToSealDate(moment.serviceDate);
    values.serviceTime = moment.serviceTime;
    values.pcTime = ClockTimeText(moment.pcTime);
    values.userCode = request.userCode ? *request.userCode : LocalUserCode();
    values.versionLabel = ProgramState{}.versionLabel;
    values.templateNumber = number;
    if (auto drawable = CheckSealDrawable(*sealTemplate, values); !drawable) return Failure{drawable.error()};
    auto bytes = PersonaliseBytes(*sealTemplate, values);
    if (!bytes) return Failure{bytes.error()};
    return SealFile{number, std::move(*bytes)};
}

// The hidden record of this stamp, refused when the readers would not get
// back what was asked for.
Expected<std::u16string> makeRecord(const SealRequest& request, const StampMoment& moment) {
    if (auto checked = record::CheckEmbeddedTextLength(request.text); !checked) return Failure{checked.error()};
    record::HiddenRecordInput in;
    in.kind = record::RecordKind::FreeText;
    in.password = request.password;
    // As saved by the registration, which trims both.
    in.organization = TrimBlanks(request.organization);
    in.personName = TrimBlanks(request.personName);
    in.sealDate = request.sealDate ? *request.sealDate : ToSealDate(moment.serviceDate);
    in.serviceDate = moment.serviceDate;
    in.serviceTime = moment.serviceTime;
    in.versionLabel = ProgramState{}.versionLabel;
    in.stampedUserCode = StampedUserCode(request.userCode ? *request.userCode : LocalUserCode());
    in.text = request.text;
    return record::BuildCheckedHiddenRecord(in);
}

// Writes the seal beside the output, gives it its record and only then puts
// it in place, so a failed stamp leaves no seal without record behind.
Status writeStampedSealFile(const std::string& output, const std::string& bytes, std::u16string_view record) {
    const std::filesystem::path finished(output);
    std::filesystem::path partial = finished;
    partial += ".partial";
    if (auto written = WriteFileAtomically(partial, bytes); !written) return written;
    const record::ReadBackWait sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    if (auto embedded = record::EmbedRecord(partial, record, sleep); !embedded) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return embedded;
    }
    std::error_code error;
    std::filesystem::rename(partial, finished, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Failure{u"印影ファイルを書き込めません。" + u16(ShownName(output))};
    }
    return success();
}

// The record is embedded and read back in a file, as a stamp does; for
// standard output that file lives in a private folder of its own and its
// bytes are copied out once the record read back.
Status writeStampedSeal(Io& io, const std::string& output, const std::string& bytes, std::u16string_view record) {
    if (!IsStandardStream(output)) return writeStampedSealFile(output, bytes, record);
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "mokuza-seal-XXXXXX").string();
    if (error || !mkdtemp(folder.data())) return Failure{u"一時フォルダを作れません。"};
    const std::filesystem::path seal = std::filesystem::path(folder) / "seal.wmf";
    Status result = writeStampedSealFile(seal.string(), bytes, record);
    if (result) {
        auto stamped = ReadInput(io, seal.string());
        result = stamped ? WriteOutput(io, output, *stamped) : Status{Failure{stamped.error()}};
    }
    std::filesystem::remove_all(folder, error);
    return result;
}

int Run(const SealArgs& args, Io& io) {
    auto parsed = parseRequest(args, io);
    if (auto* refusal = std::get_if<Refusal>(&parsed)) return Fail(io, refusal->message, refusal->status);
    SealRequest& request = std::get<SealRequest>(parsed);
    // The seal and its record carry the texts as the registration stores
    // them (a Latin organization's full-width letters made half-width).
    if (const auto registered = CheckRegistration(request.organization, request.personName)) {
        request.organization = registered->organization;
        request.personName = registered->personName;
    }

    // Everything the stamp checks is checked before the time service is
    // asked, so a refused input answers at once, not after its time-out.
    const StampMoment placeholder{u"2000/01/01", u"0:00:00", LocalTimeOfDay()};
    if (const auto seal = makeSealFile(request, placeholder); !seal) return Fail(io, seal.error(), kExitRefused);
    if (const auto record = makeRecord(request, placeholder); !record) return Fail(io, record.error(), kExitRefused);

    const StampMoment moment = serviceMoment(io, request.timeService);
    const auto seal = makeSealFile(request, moment);
    if (!seal) return Fail(io, seal.error(), kExitRefused);
    const auto record = makeRecord(request, moment);
    if (!record) return Fail(io, record.error(), kExitRefused);
    if (auto written = writeStampedSeal(io, request.output, seal->bytes, *record); !written)
        return Fail(io, written.error(), kExitFailure);
    ReportWritten(io, request.output,
                  "seal (template " + std::to_string(seal->templateNumber) + ") -> " + request.output + " (" +
                      std::to_string(seal->bytes.size()) + " bytes, record of " + std::to_string(request.text.size()) + " characters" +
                      (request.password ? ", with viewing password" : "") + ")");
    return kExitOk;
}

}  // namespace

Subcommand DefineSeal(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "seal", Say("make a personalised date seal with its hidden record, as a stamp does (exit 2 when a check refuses the input)",
                    "押印と同じように、裏情報付きの日付印を作ります（入力がチェックで拒否されたとき終了ステータス 2）"));
    auto args = std::make_shared<SealArgs>();
    app->add_option("--org", args->organization, Say("organization (checked as the registration does)", "組織名（登録と同じチェック）"))
        ->type_name("ORG");
    app->add_option("--name", args->personName, Say("person's name", "氏名"))->type_name("NAME");
    app->add_option("--date", args->sealDate, Say("seal date, yy.mm.dd (default: the time service's date)", "印影日付 yy.mm.dd（既定: 時刻サービスの日付）"))
        ->type_name("yy.mm.dd");
    app->add_option("--user-code", args->userCode,
                    Say("user code, 6 or more capital letters (default: this installation's)", "ユーザーコード、大文字の英字6文字以上（既定: この環境のもの）"))
        ->type_name("CODE");
    AddPasswordOptions(*app, args->password,
                       Say("viewing password, 1 to 10 characters (scrambles the record; it is not encryption)",
                           "閲覧用パスワード、1〜10文字（裏情報を攪拌するもので、暗号化ではありません）"));
    auto* text = app->add_option("--text", args->text, Say("embedded text, up to 4100 characters", "埋め込む文書、4100文字まで"))->type_name("TEXT");
    app->add_option("--text-file", args->textFile, Say("embedded text from a UTF-8 file (- for standard input)", "埋め込む文書を UTF-8 のファイルから（- で標準入力）"))
        ->type_name("FILE")
        ->excludes(text);
    AddTimeSourceOptions(*app, args->time);
    AddOutputOption(*app, args->output, Say("the seal file to write", "書き出す印影ファイル"));
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
