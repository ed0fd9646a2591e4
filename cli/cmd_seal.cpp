// mokuza seal --org ORG --name NAME [--date yy.mm.dd] [--user-code CODE] -o FILE
// Makes the personalised date seal the way a registration does: the same
// checks with the same messages, the same template choice. It touches no
// settings file.

#include <algorithm>
#include <ctime>
#include <optional>
#include <ostream>
#include <variant>

#include "cli/subcommands.h"
#include "core/atomic_file.h"
#include "core/program_state.h"
#include "core/seal_date.h"
#include "core/user_code.h"
#include "core/utf.h"
#include "seal/personalise.h"
#include "seal/registration.h"
#include "seal/template.h"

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
    std::string output;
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
    const Options options(args, {"--org", "--name", "--date", "--user-code", "-o", "--output"}, {});
    if (!options.ok()) return Refusal{u16(options.error()), kExitUsage};
    const std::string* output = options.value("-o") ? options.value("-o") : options.value("--output");
    if (!options.positional().empty() || !output)
        return Refusal{u"usage: mokuza seal --org ORG --name NAME [--date yy.mm.dd] [--user-code CODE] -o FILE",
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
    }
    if (options.value("--user-code")) {
        request.userCode.emplace();
        if (auto r = readText(options, "--user-code", *request.userCode)) return *r;
        const auto& code = *request.userCode;
        const bool letters = std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
        if (!letters || code.size() < kShortestUserCode)
            return Refusal{u"ユーザーコードは6文字以上の大文字の英字で指定して下さい。", kExitRefused};
    }
    return request;
}

// Today's date of the PC clock as the seal shows it (yy.mm.dd).
std::u16string todaysSealDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return ToSealDate(u16(text));
}

struct SealFile {
    int templateNumber = 0;
    std::string bytes;
};

// The personalised seal for the request; the stamp's extras (hidden record)
// go into these bytes before they are written.
Expected<SealFile> makeSealFile(const SealRequest& request, TimeOfDay now) {
    const auto number = CheckRegistration(request.organization, request.personName);
    if (!number) return Failure{number.error()};
    const auto sealTemplate = LookupTemplate(*number);
    if (!sealTemplate) return Failure{sealTemplate.error()};

    SealValues values;
    values.organization = request.organization;
    values.personName = request.personName;
    values.sealDate = request.sealDate.value_or(todaysSealDate());
    // Without the time service the PC clock stands in for it.
    values.serviceTime = ClockTimeText(now);
    values.pcTime = ClockTimeText(now);
    values.userCode = request.userCode.value_or(LocalUserCode());
    values.versionLabel = ProgramState{}.versionLabel;
    values.templateNumber = *number;
    auto bytes = PersonaliseBytes(*sealTemplate, values);
    if (!bytes) return Failure{bytes.error()};
    return SealFile{*number, std::move(*bytes)};
}

}  // namespace

int RunSeal(Invocation& inv) {
    auto parsed = parseRequest(inv.args);
    if (auto* refusal = std::get_if<Refusal>(&parsed)) return Fail(inv, refusal->message, refusal->status);
    const SealRequest& request = std::get<SealRequest>(parsed);

    const auto seal = makeSealFile(request, LocalTimeOfDay());
    if (!seal) return Fail(inv, seal.error(), kExitRefused);
    if (auto written = WriteFileAtomically(request.output, seal->bytes); !written)
        return Fail(inv, written.error(), kExitFailure);
    inv.out << "seal (template " << seal->templateNumber << ") -> " << request.output << " (" << seal->bytes.size()
            << " bytes)\n";
    return kExitOk;
}

}  // namespace mokuza::cli
