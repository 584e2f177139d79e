// The texts every window is built with, before a language is applied: Russian, as the windows
// were designed, and the few texts that no language replaces (window titles, "OK" buttons, the
// chooser and the message window). The window layer takes its initial texts from here, so they
// live in one place.
#pragma once

#include <span>
#include <string_view>

#include "lang/control_ref.h"

namespace ostrel::lang {

struct DesignText {
  ControlRef target;
  std::string_view text;
};

// The window objects, as the window layer names them.
inline constexpr std::string_view kFormMain = "Form_Main";
inline constexpr std::string_view kFormConfig = "Form_Config";
inline constexpr std::string_view kFormAbout = "Form_About";
inline constexpr std::string_view kFormQuickClear = "Form_QuickClear";
inline constexpr std::string_view kFormFullClear = "Form_FullClear";
inline constexpr std::string_view kFormEmptyFolders = "Form_PP";
inline constexpr std::string_view kFormInvalidShortcuts = "Form_EL";
inline constexpr std::string_view kFormLanguage = "Form_Lang";
inline constexpr std::string_view kFormMessage = "Form_Message";

// The table-style group of the settings window. Its keys came later than the first language
// files, so the catalogue takes these texts, not English ones, for a file without them: such a
// file shows the group as the window was designed.
inline constexpr std::string_view kStyleTableDesignCaption = "Стиль таблиц";
inline constexpr std::string_view kStyleTableDesignTable = "Таблица";
inline constexpr std::string_view kStyleTableDesignList = "Список";

// The design texts of the window `form` (one of the names above), one per control part; the
// window's title is the caption of the window object itself. Empty for an unknown name.
std::span<const DesignText> DesignTextsOf(std::string_view form);

// The design text of one control part of `form`; empty when it has none.
std::string_view DesignTextOf(std::string_view form, const ControlRef& target);

// The window objects that have design texts.
std::span<const std::string_view> DesignedForms();

}  // namespace ostrel::lang
