/*
 * Accepts a requirement by comparing its pieces between quotes with those that the signature's own
 * identifier and team would give.
 */
#include "platform/common/signing/CodeRequirement.h"

#include "support/Text.h"

namespace kelvra {

bool satisfiesRequirement(const CodeSignature& signature, std::string_view requirement) {
    // The sentence ends in a quote, so splitting it leaves an empty last piece.
    const std::vector<std::string_view> satisfied{
        "identifier ", signature.identifier,
        " and anchor apple generic and certificate leaf[subject.OU] = ", signature.teamIdentifier, ""};
    return split(requirement, '"') == satisfied;
}

} // namespace kelvra
