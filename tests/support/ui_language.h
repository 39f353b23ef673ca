#pragma once

// Sets the language of the message texts for the life of the object and puts the previous one
// back afterwards, so that a test that checks texts does not depend on the machine's language
// nor leave its own behind for the next test.

#include "core/base/language.h"

namespace zqx::test {

class UILanguageScope {
public:
    explicit UILanguageScope(Language language) : m_previous(UILanguage()) {
        SetUILanguage(language);
    }
    ~UILanguageScope() { SetUILanguage(m_previous); }
    UILanguageScope(const UILanguageScope&) = delete;
    UILanguageScope& operator=(const UILanguageScope&) = delete;

private:
    Language m_previous;
};

}  // namespace zqx::test
