/*
 * Builds the seal a preview would show for values not yet confirmed. The registration check picks
 * the template number, the template is looked up, and a copy of the program state takes the
 * trimmed texts and the date. That copy is then checked for drawability and used to personalise
 * the template. Any failing step returns its error as the problem, with no bytes. Otherwise the
 * first placeholder whose text does not fill its width exactly gives the problem, and the
 * personalised bytes are still returned with it.
 */
#include "ui/seal_candidate.h"

#include "core/settings.h"
#include "core/sjis.h"
#include "seal/registration.h"
#include "seal/template.h"

namespace mokuza::ui {

// Compares a text's byte count with its placeholder's width: with width 10, 8 bytes gives the
// padding message, 12 bytes gives the cut-off message, and exactly 10 gives an empty string.
std::u16string FitProblem(std::u16string_view what, std::size_t bytes, std::size_t width) {
    if (bytes < width) return std::u16string(what) + u"が印影の枠より短いため、空白で埋められます。";
    if (bytes > width) return std::u16string(what) + u"が印影の枠に収まらないため、途中で切れます。";
    return {};
}

CandidateSeal CandidateSealFor(const ProgramState& state, std::u16string_view organization,
                               std::u16string_view personName, std::u16string_view sealDate, TimeOfDay now) {
    const Expected<Registration> registered = CheckRegistration(organization, personName);
    if (!registered) return {{}, registered.error()};
    const Expected<SealTemplate> chosen = LookupTemplate(registered->templateNumber);
    if (!chosen) return {{}, chosen.error()};

    // A copy, so the caller's state is untouched. The organization, name and template number come
    // from the registration result, not from the typed texts.
    ProgramState candidate = state;
    candidate.organization = TrimBlanks(registered->organization);
    candidate.personName = TrimBlanks(registered->personName);
    candidate.sealDate = std::u16string(sealDate);
    candidate.templateNumber = static_cast<std::int16_t>(registered->templateNumber);
    const SealValues values = SealValuesFrom(candidate, now);
    // What the seal could not draw is not drawn in the preview either.
    if (auto drawable = CheckSealDrawable(*chosen, values); !drawable) return {{}, drawable.error()};
    Expected<std::string> bytes = PersonaliseBytes(*chosen, values);
    if (!bytes) return {{}, bytes.error()};

    // The text member refers into candidate, so these entries are only valid while this call runs.
    struct Placeholder {
        std::u16string_view what;
        const std::u16string& text;
        std::size_t width;
    };
    const Placeholder placeholders[] = {
        {u"組織名", candidate.organization, chosen->orgWidth},
        {u"日付", candidate.sealDate, chosen->dateWidth},
        {u"名前", candidate.personName, chosen->nameWidth},
    };
    // Checked in the order organization, date, name; only the first text that does not fit is
    // reported.
    for (const Placeholder& p : placeholders) {
        std::u16string problem = FitProblem(p.what, sjis::ByteCount(p.text), p.width);
        if (!problem.empty()) return {std::move(*bytes), std::move(problem)};
    }
    return {std::move(*bytes), {}};
}

}  // namespace mokuza::ui
