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

#include <algorithm>
#include <optional>
#include <ostream>
#include <thread>
#include <variant>

#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "cli/time_settings.h"
#include "core/atomic_file.h"
#include "core/program_state.h"
#include "core/seal_date.h"
#include "core/settings.h"
#include "core/user_code.h"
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

std::optional<Refusal> readText(const Options& options, std::string_view name, std::u16string& into) {
    const std::string* value = options.value(name);
    if (!value) return std::nullopt;
    auto text = Utf8ToUtf16(*value);
    if (!text) return Refusal{u16(std::string(name) + " is not valid UTF-8"), kExitUsage};
    into = std::move(*text);
    return std::nullopt;
}

std::variant<SealRequest, Refusal> parseRequest(const std::vector<std::string>& args) {
    const Options options(args, {"--org", "--name", "--date", "--user-code", "--password", "--text", "--text-file", "--source", "--config", "-o", "--output"}, {});
    if (!options.ok()) return Refusal{u16(options.error()), kExitUsage};
    const std::string* output = options.value("-o") ? options.value("-o") : options.value("--output");
    if (!options.positional().empty() || !output)
        return Refusal{u"usage: mokuza seal --org ORG --name NAME [--date yy.mm.dd] [--user-code CODE] "
                       u"[--password PW] [--text TEXT | --text-file FILE] [--source SOURCE | --config DIR] -o FILE",
                       kExitUsage};
    SealRequest request;
    request.output = *output;
    // Missing texts go to the registration checks, which name what is missing.
    if (auto r = readText(options, "--org", request.organization)) return *r;
    if (auto r = readText(options, "--name", request.personName)) return *r;
    if (options.value("--date")) {
        request.sealDate.emplace();
        if (auto r = readText(options, "--date", *request.sealDate)) return *r;
        if (request.sealDate->size() != kSealDateChars)
            return Refusal{u"日付は8文字（例 06.08.25）で指定して下さい。", kExitRefused};
        *request.sealDate = HalfWidthSealDate(*request.sealDate);
        if (auto drawable = CheckSealDateDrawable(*request.sealDate); !drawable) return Refusal{drawable.error(), kExitRefused};
    }
    if (options.value("--user-code")) {
        request.userCode.emplace();
        if (auto r = readText(options, "--user-code", *request.userCode)) return *r;
        const auto& code = *request.userCode;
        const bool letters = std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
        if (!letters || code.size() < kShortestUserCode)
            return Refusal{u"ユーザーコードは6文字以上の大文字の英字で指定して下さい。", kExitRefused};
    }
    {
        const std::string* source = options.value("--source");
        auto settings = TimeSettingsForCommandLine(source, options.value("--config"));
        // A wrong --source is a usage error; a wrong timeserver.dt a refused input.
        if (!settings) return Refusal{settings.error(), source ? kExitUsage : kExitRefused};
        request.timeService = std::move(settings->config);
    }
    if (options.value("--password")) {
        request.password.emplace();
        if (auto r = readText(options, "--password", *request.password)) return *r;
    }
    // The stamp command's first check, before anything is made.
    if (auto checked = record::CheckViewingPassword(request.password); !checked) return Refusal{checked.error(), kExitRefused};
    if (options.value("--text") && options.value("--text-file"))
        return Refusal{u"--text and --text-file cannot be used together", kExitUsage};
    if (options.value("--text")) {
        if (auto r = readText(options, "--text", request.text)) return *r;
        request.text = ToCrLf(request.text);
    }
    if (const std::string* file = options.value("--text-file")) {
        auto text = ReadUserTextFile(*file);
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
StampMoment serviceMoment(Invocation& inv, const TimeServiceConfig& config) {
    platform::SystemNetwork network;
    ProgramState state;
    const TimeServiceResult result = TimeService(state, network, config, SystemTimeServiceClock());
    if (!result.answered()) {
        for (const std::string& failure : result.failures) inv.err << "mokuza: " << failure << "\n";
        inv.err << "mokuza: " << Utf16ToUtf8(kServiceNotice) << "\n";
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
    values.sealDate = request.sealDate.value_or(ToSealDate(moment.serviceDate));
    values.serviceTime = moment.serviceTime;
    values.pcTime = ClockTimeText(moment.pcTime);
    values.userCode = request.userCode.value_or(LocalUserCode());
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
    in.sealDate = request.sealDate.value_or(ToSealDate(moment.serviceDate));
    in.serviceDate = moment.serviceDate;
    in.serviceTime = moment.serviceTime;
    in.versionLabel = ProgramState{}.versionLabel;
    in.stampedUserCode = StampedUserCode(request.userCode.value_or(LocalUserCode()));
    in.text = request.text;
    return record::BuildCheckedHiddenRecord(in);
}

// Writes the seal beside the output, gives it its record and only then puts
// it in place, so a failed stamp leaves no seal without record behind.
Status writeStampedSeal(const std::string& output, const std::string& bytes, std::u16string_view record) {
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
        return Failure{u"印影ファイルを書き込めません。" + finished.u16string()};
    }
    return success();
}

}  // namespace

int RunSeal(Invocation& inv) {
    auto parsed = parseRequest(inv.args);
    if (auto* refusal = std::get_if<Refusal>(&parsed)) return Fail(inv, refusal->message, refusal->status);
    SealRequest& request = std::get<SealRequest>(parsed);
    // The seal and its record carry the texts as the registration stores
    // them (a Latin organization's full-width letters made half-width).
    if (const auto registered = CheckRegistration(request.organization, request.personName)) {
        request.organization = registered->organization;
        request.personName = registered->personName;
    }

    const StampMoment moment = serviceMoment(inv, request.timeService);
    const auto seal = makeSealFile(request, moment);
    if (!seal) return Fail(inv, seal.error(), kExitRefused);
    const auto record = makeRecord(request, moment);
    if (!record) return Fail(inv, record.error(), kExitRefused);
    if (auto written = writeStampedSeal(request.output, seal->bytes, *record); !written)
        return Fail(inv, written.error(), kExitFailure);
    inv.out << "seal (template " << seal->templateNumber << ") -> " << request.output << " (" << seal->bytes.size()
            << " bytes, record of " << request.text.size() << " characters" << (request.password ? ", with viewing password" : "")
            << ")\n";
    return kExitOk;
}

}  // namespace mokuza::cli
