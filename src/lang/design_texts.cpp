/*
 * Holds the design texts of the nine windows as one constant table per window, tied to the window
 * names by kForms. DesignTextsOf finds a window's table by an exact, case-sensitive name match,
 * and DesignTextOf searches that table for one control part. Both return empty views on a miss and
 * never fail. DesignedForms hands out kFormNames, a separate list of the same nine names in the
 * same order, so a window added to kForms must also be added there to be listed. All views point
 * into static constant arrays, so they stay valid for the whole run.
 */
#include "lang/design_texts.h"

namespace ostrel::lang {
namespace {

// Shared by the titles of the main, quick-clear, full-clear, empty-folder and invalid-shortcut
// windows and by the about window's product label, so the program name is set in one place.
constexpr std::string_view kProgramTitle = "Ostrel Disk Cleaner";

// Caption and Hint are different targets, so sSpeedButton_Lang has both an empty caption and a
// hint: DesignTextOf(kFormMain, Hint("sSpeedButton_Lang")) finds only the hint entry. An entry
// with empty text, such as sLabel_Help, gives the same empty result as a part that has no entry.
constexpr DesignText kMain[] = {
    {Caption(kFormMain), kProgramTitle},
    {Caption("sBitBtn_QuickClear"), "Быстрая очиска"},
    {Caption("sBitBtn_FullClear"), "Полная очистка жёсткого диска"},
    {Caption("sBitBtn_EL"), "Неверные ярлыки"},
    {Caption("sBitBtn_PP"), "Поиск пустых папок"},
    {Caption("sLabel_Help"), ""},
    {Caption("sSpeedButton_Lang"), ""},
    {Caption("sSpeedButton_Config"), "Настройки"},
    {Caption("N1"), "Официальный сайт"},
    {Caption("N2"), "Написать автору"},
    {Caption("N4"), "Скачать последнюю версию программы"},
    {Caption("N5"), "Скачать скины"},
    {Hint("sSpeedButton_About"), "О программе"},
    {Hint("sSpeedButton_Help"), "Помощь"},
    {Hint("sSpeedButton_Inet"), "Программа в интернете"},
    {Hint("sSpeedButton_Lang"), "Язык"},
};

// The table-style group uses the kStyleTableDesign constants rather than literals because the
// catalogue defaults those keys to the same texts, and a second copy here could drift apart from
// them. Its items are addressed by index, 0 then 1.
constexpr DesignText kConfig[] = {
    {Caption(kFormConfig), "Настройки программы"},
    {Caption("sTabSheet_QC"), "Быстрая очистка"},
    {Caption("sCheckBox_TempDir"), "Очищать временную папку пользователя"},
    {Caption("sCheckBox_WindowsTempDir"), "Очищать временную папку Windows"},
    {Caption("sCheckBox_Cache"), "Удалять временные файлы браузера"},
    {Caption("sCheckBox_History"), "Очищать историю посещения сайтов"},
    {Caption("sCheckBox_Cookies"), "Удалять кукисы"},
    {Caption("sCheckBox_Recent"), "Очищать историю документов"},
    {Caption("sCheckBox_Trash"), "Очищать корзину"},
    {Caption("sCheckBox_UseTrash"), "Перемещать в корзину вместо удаления"},
    {Hint("sCheckBox_UseTrash"),
     "Для всех четырёх инструментов: очищенное попадает в корзину, откуда его можно восстановить"},
    {Caption("sLabel_QCMinAge"), "Только файлы старше (дней):"},
    {Caption("sSpinEdit_QCMinAge"), "без ограничения"},
    {Caption("sTabSheet_FC"), "Полная очистка"},
    {Caption("sGroupBox_IgnorList"), "Список исключений (неприкосаемые папки)"},
    {Caption("sSpeedButton_EditListIgnor"), "Редактировать"},
    {Caption("sSpeedButton_AddToIgnorList"), "Добавить в список"},
    {Caption("sLabel_FCMinAge"), "Только файлы старше (дней):"},
    {Caption("sSpinEdit_FCMinAge"), "без ограничения"},
    {Caption("sTabSheet_EL"), "Неверные ярлыки"},
    {Caption("sGroupBox_SearchingLocation"), "Поиск неверных ярлыков проводить в выбранных местах"},
    {Caption("sCheckBox_ProgramsCurrentUser"), "Меню пуск текущего пользователя"},
    {Caption("sCheckBox_DesktopCurrentUser"), "Рабочий стол текущего пользователя"},
    {Caption("sCheckBox_ProgramsAllUsers"), "Общее меню пуск "},
    {Caption("sCheckBox_DesktopAllUsers"), "Общие ярлыки на рабочем столе"},
    {Caption("sTabSheet_Skin"), "Внешний вид"},
    {Caption("sGroupBox_Skin"), "Скин"},
    {Caption("sGroupBox_DetailLevel"), "Уровень детализации"},
    {Caption("sSpeedButton_DetailLevel0"), "Визуализация отключена"},
    {Caption("sSpeedButton_DetailLevel1"), "Среднее качество"},
    {Caption("sSpeedButton_DetailLevel2"), "Лучшее качество"},
    {Caption("sRadioGroup_StyleTable"), kStyleTableDesignCaption},
    {Item("sRadioGroup_StyleTable", 0), kStyleTableDesignTable},
    {Item("sRadioGroup_StyleTable", 1), kStyleTableDesignList},
    {Caption("sSpeedButton_Default"), "По умолчанию"},
    {Caption("sBitBtn_Ok"), "OK"},
    {Caption("sBitBtn_Cancel"), "Отмена"},
    {Caption("sPathDialog_AddToIgnorList"), "Выберите папку для добавления в список исключений"},
};

// The about window's captions and tab titles are Russian like the rest of the design; the
// product name and the "Ok" button are never translated.
constexpr DesignText kAbout[] = {
    {Caption(kFormAbout), "О программе"},
    {Caption("sLabelFX1"), kProgramTitle},
    {Caption("sLabel_Version"), ""},
    {Caption("sButton_Ok"), "Ok"},
    {Caption("sLabel_Author"), "Автор проекта:"},
    {Caption("sLabel_Proger"), "Программирование:"},
    {Caption("sLabel_Site"), "Сайт:"},
    {Caption("sLabel_Translator"), "Переводчик:"},
    {Caption("sWebLabel_Translator"), ""},
    {Link("sWebLabel_Translator"), ""},
    {Caption("sTabSheet_About"), "О программе"},
    {Caption("sTabSheet_License"), "Лицензия"},
    {Caption("sTabSheet_History"), "История"},
    {Caption("sTabSheet_Dotate"), "Финансовая помощь"},
};

// Control names such as sLabelFX_Info and sLabelFX_Delete recur in several windows with different
// texts. Lookup goes through one window's table at a time, so each window finds only its own
// entry.
constexpr DesignText kQuickClear[] = {
    {Caption(kFormQuickClear), kProgramTitle}, {Caption("sLabelFX_Info"), "Быстрая очистка"},
    {Column("sListView_QC", 0), "Имя"},        {Column("sListView_QC", 1), "Расположение"},
    {Column("sListView_QC", 2), "Тип"},        {Column("sListView_QC", 3), "Размер"},
    {Caption("sBitBtn_Delete"), "Очистить"},   {Caption("sLabel_FindSize"), ""},
    {Caption("sLabelFX_Analizing"), "Анализ"}, {Caption("sButton_AnalizingCancel"), "Отмена"},
    {Caption("sLabelFX_Delete"), "Удаление"},
};

// Check-list items are matched by index from 0, so Item("sCheckListBox_Ext", 3) finds only the
// fourth entry below, and Item("sCheckListBox_Ext", 8) finds nothing.
constexpr DesignText kFullClear[] = {
    {Caption(kFormFullClear), kProgramTitle},
    {Caption("sLabelFX_Info"), "Полная очистка"},
    {Caption("Action_Start"), "Проверка"},
    {Caption("Action_Stop"), "Стоп"},
    {Caption("Action_Delete"), "Удалить"},
    {Caption("sBitBtn_Quit"), "Выход"},
    {Caption("sBitBtn_SetDefaultExt"), "Установить рекомендуемые настройки"},
    {Item("sCheckListBox_Ext", 0), "Временные файлы"},
    {Item("sCheckListBox_Ext", 1), "Старые файлы"},
    {Item("sCheckListBox_Ext", 2), "Лог файлы"},
    {Item("sCheckListBox_Ext", 3), "Файлы восстановления Scandisk"},
    {Item("sCheckListBox_Ext", 4), "Файлы ошибок"},
    {Item("sCheckListBox_Ext", 5), "Индексные файлы"},
    {Item("sCheckListBox_Ext", 6), "Промежуточные файлы"},
    {Item("sCheckListBox_Ext", 7), "Файлы архива"},
    {Column("sListView_FC", 0), "Имя"},
    {Column("sListView_FC", 1), "Расположение"},
    {Column("sListView_FC", 2), "Тип"},
    {Column("sListView_FC", 3), "Размер"},
    {Caption("sLabel_Statistic"), ""},
    {Caption("sLabel_DirFind"), ""},
    {Caption("sLabelFX_Delete"), "Удаление"},
};

// The list view has a single column, so only index 0 is given, and a lookup for any other column
// of sListView_PP returns empty.
constexpr DesignText kEmptyFolders[] = {
    {Caption(kFormEmptyFolders), kProgramTitle}, {Caption("sLabelFX_Info"), "Поиск пустых папок"},
    {Caption("Action_Start"), "Проверка"},       {Caption("Action_Stop"), "Стоп"},
    {Caption("Action_Delete"), "Удалить"},       {Caption("sBitBtn_Quit"), "Выход"},
    {Column("sListView_PP", 0), "Папка"},        {Caption("sLabel_DirFind"), ""},
    {Caption("sLabelFX_Delete"), "Удаление"},
};

constexpr DesignText kInvalidShortcuts[] = {
    {Caption(kFormInvalidShortcuts), kProgramTitle},
    {Caption("sLabelFX_Info"), "Поиск неверных ярлыков"},
    {Caption("Action_Update"), "Обновить список"},
    {Caption("Action_Delete"), "Удалить"},
    {Caption("sBitBtn_Quit"), "Выход"},
    {Column("sListView_EL", 0), "Папка"},
    {Column("sListView_EL", 1), "Место ярлыка"},
    {Column("sListView_EL", 2), "Конечное место"},
    {Caption("sLabel_DirFind"), ""},
    {Caption("sLabel_Info"), ""},
    {Caption("sLabelFX_Delete"), "Удаление"},
};

// The chooser's title and button are fixed here, since none of the catalogue's window keys names
// this window.
constexpr DesignText kLanguage[] = {
    {Caption(kFormLanguage), "Language"},
    {Caption("sButton_Ok"), "OK"},
};

constexpr DesignText kMessage[] = {
    {Caption(kFormMessage), "Ostrel Utilites"},
    {Caption("sLabel_Text"), ""},
    {Caption("sButton_OK"), "Ok"},
};

// Pairs a window name with a view of its table. kForms is scanned in order and the first equal
// name wins.
struct FormTexts {
  std::string_view form;
  std::span<const DesignText> texts;
};

constexpr FormTexts kForms[] = {
    {kFormMain, kMain},
    {kFormConfig, kConfig},
    {kFormAbout, kAbout},
    {kFormQuickClear, kQuickClear},
    {kFormFullClear, kFullClear},
    {kFormEmptyFolders, kEmptyFolders},
    {kFormInvalidShortcuts, kInvalidShortcuts},
    {kFormLanguage, kLanguage},
    {kFormMessage, kMessage},
};

// Kept in the same order as kForms. DesignedForms returns this array as it stands and does not
// collect the names from kForms.
constexpr std::string_view kFormNames[] = {
    kFormMain,         kFormConfig,           kFormAbout,    kFormQuickClear, kFormFullClear,
    kFormEmptyFolders, kFormInvalidShortcuts, kFormLanguage, kFormMessage,
};

}  // namespace

// Uses string_view equality, so "form_main" matches nothing and yields an empty span, the same as
// any other unknown name.
std::span<const DesignText> DesignTextsOf(std::string_view form) {
  for (const FormTexts& entry : kForms) {
    if (entry.form == form) return entry.texts;
  }
  return {};
}

// Control, part and index must all match. If a target appears more than once, only the first entry
// counts. An unknown form gives an empty table and so an empty text.
std::string_view DesignTextOf(std::string_view form, const ControlRef& target) {
  for (const DesignText& text : DesignTextsOf(form)) {
    if (text.target == target) return text.text;
  }
  return {};
}

std::span<const std::string_view> DesignedForms() {
  return kFormNames;
}

}  // namespace ostrel::lang
