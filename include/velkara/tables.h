// Named access to the attribute, method and value tables and to the tag
// numbers that code uses directly.
#pragma once
#include <stdint.h>
#include "velkara/classes.h"

// Trigger value of rows that notify on every change.
enum : uint32_t { TriggerEveryTime = 0x49893131 };

// Attribute tables. Group serves VGroup, HGroup and Colgroup; Splitter both
// splitters; Empty the classes without rows (Dialog, Rectangle, HLine, VLine);
// LeafItem the <item> children of a Leaf. Menubar has no table.
extern AttributeRow ApplicationAttributes[];
extern AttributeRow WindowAttributes[];
extern AttributeRow MenuAttributes[];
extern AttributeRow MenuitemAttributes[];
extern AttributeRow GroupAttributes[];
extern AttributeRow ScrollgroupAttributes[];
extern AttributeRow ScrollcanvasAttributes[];
extern AttributeRow VirtgroupAttributes[];
extern AttributeRow PageviewAttributes[];
extern AttributeRow SplitterAttributes[];
extern AttributeRow ButtonAttributes[];
extern AttributeRow ChoiceAttributes[];
extern AttributeRow ListviewAttributes[];
extern AttributeRow RadioAttributes[];
extern AttributeRow TextAttributes[];
extern AttributeRow TextentryAttributes[];
extern AttributeRow ProgressbarAttributes[];
extern AttributeRow SliderAttributes[];
extern AttributeRow CheckboxAttributes[];
extern AttributeRow TextviewAttributes[];
extern AttributeRow HSpaceAttributes[];
extern AttributeRow VSpaceAttributes[];
extern AttributeRow LabelAttributes[];
extern AttributeRow ScrollbarAttributes[];
extern AttributeRow ImageAttributes[];
extern AttributeRow CorvantisAttributes[];
extern AttributeRow PopcolorAttributes[];
extern AttributeRow PopfileAttributes[];
extern AttributeRow PoppathAttributes[];
extern AttributeRow PopfontAttributes[];
extern AttributeRow ComboboxAttributes[];
extern AttributeRow TreeviewAttributes[];
extern AttributeRow ToolbarAttributes[];
extern AttributeRow TexteditorAttributes[];
extern AttributeRow HTMLviewAttributes[];
extern AttributeRow StatusbarAttributes[];
extern AttributeRow BusybarAttributes[];
extern AttributeRow AcceleratorAttributes[];
extern AttributeRow HyperlinkAttributes[];
extern AttributeRow FinddialogAttributes[];
extern AttributeRow TreeColumnAttributes[];
extern AttributeRow NodeAttributes[];
extern AttributeRow LeafAttributes[];
extern AttributeRow ListviewColumnAttributes[];
extern AttributeRow ListviewItemAttributes[];
extern AttributeRow ToolbarButtonAttributes[];
extern AttributeRow StatusbarItemAttributes[];
extern AttributeRow AcceleratorItemAttributes[];
extern AttributeRow LeafItemAttributes[];
extern AttributeRow EmptyAttributes[];

// Method tables. Menu serves Menubar and Menu; Group the groups and Scrollgroup.
extern MethodRow ApplicationMethods[];
extern MethodRow DialogMethods[];
extern MethodRow MenuMethods[];
extern MethodRow GroupMethods[];
extern MethodRow ScrollcanvasMethods[];
extern MethodRow PageviewMethods[];
extern MethodRow SplitterMethods[];
extern MethodRow ChoiceMethods[];
extern MethodRow ListviewMethods[];
extern MethodRow RadioMethods[];
extern MethodRow TextentryMethods[];
extern MethodRow TextviewMethods[];
extern MethodRow CorvantisMethods[];
extern MethodRow ComboboxMethods[];
extern MethodRow TreeviewMethods[];
extern MethodRow TexteditorMethods[];
extern MethodRow HTMLviewMethods[];
extern MethodRow BusybarMethods[];
extern MethodRow NodeMethods[];
extern MethodRow LeafMethods[];

// Value tables of attributes.
extern const ValueTable FontSizeValues[];
extern const ValueTable FontStyleValues[];
extern const ValueTable WindowLeftValues[];
extern const ValueTable OrientationValues[];
extern const ValueTable ItemTypeValues[];
extern const ValueTable ImageTypeValues[];
extern const ValueTable HAlignValues[];
extern const ValueTable VAlignValues[];
extern const ValueTable PageActiveValues[];
extern const ValueTable PageModeValues[];
extern const ValueTable PagePositionValues[];
extern const ValueTable IconPosValues[];
extern const ValueTable ButtonHintValues[];
extern const ValueTable ChoiceActiveValues[];
extern const ValueTable ListActiveValues[];
extern const ValueTable ListForceModeValues[];
extern const ValueTable ItemStyleValues[];
extern const ValueTable AlignValues[];
extern const ValueTable BorderScrollerValues[];
extern const ValueTable TreeForceModeValues[];
extern const ValueTable ViewModeValues[];
extern const ValueTable SortOrderValues[];
extern const ValueTable ModifierValues[];

// Value tables of method arguments (HelpNodeValues holds strings as values).
extern const ValueTable HelpNodeValues[];
extern const ValueTable PageIdValues[];
extern const ValueTable ActiveEntryValues[];
extern const ValueTable ChoiceInsertValues[];
extern const ValueTable RemovePositionValues[];
extern const ValueTable ListMoveValues[];
extern const ValueTable ListInsertValues[];
extern const ValueTable ListJumpValues[];
extern const ValueTable ListSelectValues[];
extern const ValueTable SelectModeValues[];
extern const ValueTable ColumnPositionValues[];
extern const ValueTable ComboInsertValues[];
extern const ValueTable TreeRootValues[];
extern const ValueTable TreeInsertPositionValues[];
extern const ValueTable TreeRemoveValues[];
extern const ValueTable TreeNodeValues[];
extern const ValueTable TreeEntryPositionValues[];
extern const ValueTable TextInsertPositionValues[];
extern const ValueTable SearchFlagValues[];

// Attribute tags. A name that means different tags in different tables is
// prefixed with the table (TAG_Window_Title); the common table's row keeps the
// plain name (TAG_ContextMenu). A second row of one name in one table, the
// notification-only one, ends in Notify; the row __ContextMenu is
// TAG_InternalContextMenu.
enum : uint32_t {
  TAG_NoAutoKey                    = 0x80000019,
  TAG_Hide                         = 0x80429ba8,  // common table
  // Equal to TAG_ListviewColumn_Hide. Because several names in these enums share one number, a
  // switch can hold only one of them as a case label; adding a second name with the same number is
  // a duplicate-case compile error. Test such tags with if chains, or choose the case by the table
  // the tag came from.
  TAG_TreeColumn_Hide              = 0x80000005,
  TAG_ListviewColumn_Hide          = 0x80000005,
  TAG_Tooltip                      = 0x80428fe3,  // common table
  TAG_ToolbarButton_Tooltip        = 0x8000001c,
  TAG_Disabled                     = 0x80423661,  // common table
  TAG_Menu_Disabled                = 0x8042ed48,
  TAG_Menuitem_Disabled            = 0x8042ae0f,
  TAG_ToolbarButton_Disabled       = 0x8000001f,
  TAG_Weight                       = 0x80421d1f,
  TAG_FixWidth                     = 0x8000005f,
  TAG_FixHeight                    = 0x80000060,
  TAG_Left                         = 0x8042bec6,  // common table
  TAG_Window_Left                  = 0x80426c65,
  TAG_Top                          = 0x8042509b,  // common table
  TAG_Window_Top                   = 0x80427c66,
  TAG_Width                        = 0x8042b59c,  // common table
  TAG_Window_Width                 = 0x8042dcae,
  TAG_HSpace_Width                 = 0x8042a3f1,
  TAG_TreeColumn_Width             = 0x80000004,
  TAG_ListviewColumn_Width         = 0x80000004,
  TAG_StatusbarItem_Width          = 0x8000003f,
  TAG_Height                       = 0x80423237,  // common table
  TAG_Window_Height                = 0x80425846,
  TAG_VSpace_Height                = 0x8042a92b,
  TAG_ContextMenu                  = 0x8042b704,  // common table
  TAG_Application_ContextMenu      = 0x80000267,
  TAG_InternalContextMenu          = 0x8042a2c1,
  TAG_FontName                     = 0x80000259,
  TAG_FontSize                     = 0x8000025a,
  TAG_FontStyle                    = 0x8000025b,
  TAG_Sleep                        = 0x80425711,
  TAG_HelpFile                     = 0x804293f4,
  TAG_UseIcons                     = 0x800000f0,
  TAG_Application_Icon             = 0x804235cb,
  TAG_Group_Icon                   = 0x80000074,
  TAG_Button_Icon                  = 0x80000068,
  TAG_TreeColumn_Icon              = 0x8000006b,
  TAG_Node_Icon                    = 0x80000070,
  TAG_ListviewColumn_Icon          = 0x8000006b,
  TAG_ListviewItem_Icon            = 0x8000006c,
  TAG_ToolbarButton_Icon           = 0x8000001b,
  TAG_LeafItem_Icon                = 0x80000070,
  TAG_WindowMenu                   = 0x80000276,
  TAG_Window_Title                 = 0x8042ad3d,
  TAG_Menu_Title                   = 0x8042a0e3,
  TAG_Menuitem_Title               = 0x804218be,
  TAG_Group_Title                  = 0x8000004a,
  TAG_Radio_Title                  = 0x80000008,
  TAG_Popcolor_Title               = 0x8042ad3d,
  TAG_Popfile_Title                = 0x80080001,
  TAG_Poppath_Title                = 0x80080001,
  TAG_Popfont_Title                = 0x80080001,
  TAG_HTMLview_Title               = 0xad003004,
  TAG_TreeColumn_Title             = 0x80000007,
  TAG_ListviewColumn_Title         = 0x80000007,
  TAG_Window_Open                  = 0x80428aa0,
  TAG_Finddialog_Open              = 0x8000000b,
  TAG_CloseGadget                  = 0x8042a110,
  TAG_SizeGadget                   = 0x8042e33d,
  TAG_Borderless                   = 0x80429b79,
  TAG_DragBar                      = 0x8042045d,
  TAG_Activate                     = 0x80428d2f,
  TAG_CloseRequest                 = 0x8042e86e,
  TAG_ActiveObject                 = 0x80427925,
  TAG_DefaultObject                = 0x804294d7,
  TAG_Menubar                      = 0x80000065,
  TAG_Margin                       = 0x80000076,
  TAG_Accelerator                  = 0x800000d4,
  TAG_Remember                     = 0x80000264,
  TAG_SizeChange                   = 0x80000269,
  TAG_PubScreen                    = 0x804278e4,
  TAG_UseLeftBorderScroller        = 0x8042433e,
  TAG_UseRightBorderScroller       = 0x8042c05e,
  TAG_UseBottomBorderScroller      = 0x80424e79,
  TAG_ScreenTitle                  = 0x804234b0,
  TAG_MinimizeGadget               = 0x80000043,
  TAG_MaximizeGadget               = 0x80000044,
  TAG_HideFromTaskbar              = 0x80000045,
  TAG_StayOnTop                    = 0x80000046,
  TAG_Toolwindow                   = 0x80000047,
  TAG_Parent                       = 0x80000048,
  TAG_SingleMenu                   = 0x800000e7,
  TAG_NoCyclerMenu                 = 0x800000f8,
  TAG_Subtitle                     = 0x800000e8,
  TAG_Orientation                  = 0x80000100,
  TAG_Menu_Type                    = 0x80000275,
  TAG_Menuitem_Type                = 0x80000021,
  TAG_ToolbarButton_Type           = 0x8000001e,
  TAG_Menuitem_Selected            = 0x8042562a,
  TAG_Button_Selected              = 0x8042654b,
  TAG_Checkbox_Selected            = 0x8042654b,
  TAG_Combobox_Selected            = 0x80424635,
  TAG_ToolbarButton_Selected       = 0x80000020,
  TAG_Menuitem_SelectedNotify      = 0x80426f32,
  TAG_ToolbarButton_SelectedNotify = 0x8042654b,
  TAG_Shortcut                     = 0x80422030,
  TAG_Menuitem_Help                = 0x8000003c,
  TAG_ToolbarButton_Help           = 0x8000006e,
  TAG_Frame                        = 0x8042ac64,
  TAG_FrameTitle                   = 0x8042d1c7,
  TAG_Group_Columns                = 0x8042f416,
  TAG_Listview_Columns             = 0x8000027a,
  TAG_Radio_Columns                = 0x80000272,
  TAG_HorizSpacing                 = 0x8042c651,
  TAG_Spacing                      = 0x8042866d,
  TAG_VertSpacing                  = 0x8042e1bf,
  TAG_Group_IconType               = 0x800000ed,
  TAG_Button_IconType              = 0x800000ec,
  TAG_TreeColumn_IconType          = 0x800000f1,
  TAG_ListviewColumn_IconType      = 0x800000f1,
  TAG_ToolbarButton_IconType       = 0x800000f5,
  TAG_Group_IconScale              = 0x800000f3,
  TAG_Button_IconScale             = 0x800000f2,
  TAG_TreeColumn_IconScale         = 0x800000f4,
  TAG_ListviewColumn_IconScale     = 0x800000f4,
  TAG_ToolbarButton_IconScale      = 0x800000f6,
  TAG_HAlign                       = 0x8042cc64,
  TAG_VAlign                       = 0x8042c008,
  TAG_Padding                      = 0x8000008a,
  TAG_Group_Paint                  = 0x800000ad,
  TAG_Scrollcanvas_Paint           = 0x8000009a,
  TAG_SameSize                     = 0x80420860,
  TAG_Group_Color                  = 0x800000af,
  TAG_Texteditor_Color             = 0xad00002e,
  TAG_Scrollgroup_AutoBars         = 0x8042f50e,
  TAG_Scrollcanvas_AutoBars        = 0x8000009b,
  TAG_Scrollgroup_Horiz            = 0x800000a9,
  TAG_Virtgroup_Horiz              = 0x8042536b,
  TAG_Progressbar_Horiz            = 0x804232dd,
  TAG_Slider_Horiz                 = 0x8042fad1,
  TAG_Scrollbar_Horiz              = 0x8042f4f3,
  TAG_Toolbar_Horiz                = 0x8042536b,
  TAG_Scrollgroup_UseWinBorder     = 0x804284c1,
  TAG_Scrollcanvas_UseWinBorder    = 0x8000009f,
  TAG_Scrollbar_UseWinBorder       = 0x8042deee,
  TAG_VirtWidth                    = 0x80000098,
  TAG_VirtHeight                   = 0x80000099,
  TAG_Scrollcanvas_StepSize        = 0x8000009c,
  TAG_Slider_StepSize              = 0x80000271,
  TAG_Scrollbar_StepSize           = 0x80426c07,
  TAG_Scrollcanvas_AutoScale       = 0x800000f7,
  TAG_Scrollbar_AutoScale          = 0x800000fd,
  TAG_UseLeftBorder                = 0x800000a0,
  TAG_Pageview_Active              = 0x80424199,
  TAG_Choice_Active                = 0x80421788,
  TAG_Listview_Active              = 0x8042391c,
  TAG_Radio_Active                 = 0x80429b41,
  TAG_Treeview_Active              = 0x80020020,
  TAG_Pages                        = 0x8000002e,
  TAG_Mode                         = 0x8000007f,
  TAG_Pageview_Position            = 0x804273a3,
  TAG_Splitter_Position            = 0x8000025f,
  TAG_PlainBG                      = 0x8000008b,
  TAG_Multiline                    = 0x8000008e,
  TAG_Gravity                      = 0x80000260,
  TAG_MinPaneSize                  = 0x80000261,
  TAG_Border                       = 0x8000026e,
  TAG_Button_Pressed               = 0x80423535,
  TAG_ToolbarButton_Pressed        = 0x80423535,
  TAG_AcceleratorItem_Pressed      = 0x800000d3,
  TAG_Toggle                       = 0x8000001a,
  TAG_IconPos                      = 0x80000069,
  TAG_Button_Text                  = 0x8000006a,
  TAG_Text_Text                    = 0x8042f8dc,
  TAG_Textentry_Text               = 0x80428ffd,
  TAG_Textview_Text                = 0x8042d16a,
  TAG_Label_Text                   = 0x8042f8dc,
  TAG_Texteditor_Text              = 0xad000002,
  TAG_StatusbarItem_Text           = 0x8000003e,
  TAG_Button_Hint                  = 0x800000ea,
  TAG_Textentry_Hint               = 0x80427ecf,
  TAG_Texteditor_Hint              = 0xad00004d,
  TAG_Count                        = 0x800000dd,
  TAG_Listview_DoubleClick         = 0x80424635,
  TAG_Treeview_DoubleClick         = 0x8002000d,
  TAG_MultiSelect                  = 0x80427e08,
  TAG_ClickColumn                  = 0x8042d1b3,
  TAG_DefClickColumn               = 0x8042b296,
  TAG_Entries                      = 0x80421654,
  TAG_First                        = 0x804238d4,
  TAG_Listview_Quiet               = 0x8042d8c7,
  TAG_Slider_Quiet                 = 0x80420b26,
  TAG_Listview_Visible             = 0x8042191f,
  TAG_Scrollbar_Visible            = 0x8042fea6,
  TAG_Alternate                    = 0x8042a308,
  TAG_CompareItems                 = 0x80000055,
  TAG_TitleClick                   = 0x80422fd9,
  TAG_VRules                       = 0x80000039,
  TAG_ValueChange                  = 0x800000b6,
  TAG_StartEditing                 = 0x800000b9,
  TAG_DropTarget                   = 0x800000db,
  TAG_DropFile                     = 0x800000dc,
  TAG_AbortEditing                 = 0x800000e4,
  TAG_RowHeight                    = 0x8042d1c3,
  TAG_SortColumn                   = 0x8042cafb,
  TAG_HRules                       = 0x8000003a,
  TAG_ForceMode                    = 0x800000b7,
  TAG_SystemTheme                  = 0x80000268,
  TAG_LongClick                    = 0x800000fe,
  TAG_ItemStyle                    = 0x800000ff,
  TAG_Text_Align                   = 0x80000073,
  TAG_Textview_Align               = 0x80000062,
  TAG_Label_Align                  = 0x8000000a,
  TAG_Texteditor_Align             = 0xad00000b,
  TAG_TreeColumn_Align             = 0x800000b2,
  TAG_ListviewColumn_Align         = 0x800000b2,
  TAG_Accept                       = 0x8042e3e1,
  TAG_Reject                       = 0x8042179c,
  TAG_Password                     = 0x80428769,
  TAG_Acknowledge                  = 0x8042026c,
  TAG_AdvanceOnCR                  = 0x804226de,
  TAG_MaxLen                       = 0x80424984,
  TAG_Textentry_CursorPos          = 0x851b0791,
  TAG_Texteditor_CursorPos         = 0xad000042,
  TAG_Textentry_ReadOnly           = 0x8000026f,
  TAG_Texteditor_ReadOnly          = 0xad000019,
  TAG_Progressbar_Level            = 0x8042f0dd,
  TAG_Slider_Level                 = 0x8042ae3a,
  TAG_Scrollbar_Level              = 0x8042d4b2,
  TAG_Progressbar_Max              = 0x8042bcdb,
  TAG_Slider_Max                   = 0x8042d78a,
  TAG_Min                          = 0x8042e404,
  TAG_Reverse                      = 0x8042f2a0,
  TAG_Release                      = 0x80423535,
  TAG_Drag                         = 0x80000270,
  TAG_Right                        = 0x80000034,
  TAG_Textview_Styled              = 0x80000063,
  TAG_Texteditor_Styled            = 0x80000064,
  TAG_Range                        = 0x8042fbdb,
  TAG_Target                       = 0x800000a2,
  TAG_Brush                        = 0x80000053,
  TAG_BrushType                    = 0x800000ec,
  TAG_BrushScale                   = 0x800000f2,
  TAG_Display                      = 0x8000004c,
  TAG_RGB                          = 0x8042a204,
  TAG_Popfile_File                 = 0x80428ffd,
  TAG_HTMLview_File                = 0x8000007a,
  TAG_Pattern                      = 0x8008000a,
  TAG_SaveMode                     = 0x8008002c,
  TAG_Path                         = 0x80428ffd,
  TAG_Font                         = 0x80428ffd,
  TAG_MinSize                      = 0x80080010,
  TAG_MaxSize                      = 0x80080011,
  TAG_Value                        = 0x80428ffd,
  TAG_Popup                        = 0x80000265,
  TAG_EditableNodes                = 0x800000ca,
  TAG_ViewMode                     = 0xf76b023b,
  TAG_HasChanged                   = 0xad00004b,
  TAG_NoWrap                       = 0x80000067,
  TAG_RedoAvailable                = 0xad000013,
  TAG_UndoAvailable                = 0xad000012,
  TAG_AreaMarked                   = 0xad000014,
  TAG_Bold                         = 0xad00001c,
  TAG_Italic                       = 0xad00001d,
  TAG_Underline                    = 0xad00001e,
  TAG_HTMLview_URL                 = 0xad003029,
  TAG_Hyperlink_URL                = 0xfed10033,
  TAG_Contents                     = 0xad003005,
  TAG_CanGoBack                    = 0x8000007d,
  TAG_CanGoForward                 = 0x8000007c,
  TAG_Label                        = 0x8042f8dc,
  TAG_ReplaceMode                  = 0x8000000c,
  TAG_NoUpDown                     = 0x8000000d,
  TAG_NoMatchCase                  = 0x8000000e,
  TAG_NoWholeWord                  = 0x8000000f,
  TAG_FindString                   = 0x80000010,
  TAG_ReplaceString                = 0x80000011,
  TAG_Down                         = 0x80000012,
  TAG_MatchCase                    = 0x80000013,
  TAG_WholeWord                    = 0x80000014,
  TAG_Find                         = 0x80000015,
  TAG_FindNext                     = 0x80000016,
  TAG_Replace                      = 0x80000017,
  TAG_ReplaceAll                   = 0x80000018,
  TAG_Checkbox                     = 0x800000b0,
  TAG_Editable                     = 0x800000b1,
  TAG_Name                         = 0x80000022,
  TAG_UID                          = 0x800000aa,
  TAG_Sortable                     = 0x800000b3,
  TAG_SortOrder                    = 0x8000027c,
  TAG_Mod                          = 0x800000d2,
};

// Tags of unnamed rows and of internal pairs.
enum : uint32_t {
  TAG_Background                   = 0x8042545b,  // where a Color value is stored
  TAG_NoNotify                     = 0x804237f9,  // Set tag list: change without notifying
  TAG_MenuStrip                    = 0x8042855e,  // window's menu bar backend object
  TAG_GroupChild                   = 0x804226e6,  // announces a child to its container
  TAG_MenuChild                    = 0x8042c696,  // announces a child in menu mode
  TAG_ListFormat                   = 0x80423c0a,  // Listview column format string
  TAG_ListTitles                   = 0x80423e66,  // Listview: columns have titles
  TAG_TreeFormat                   = 0x80020014,  // Treeview column format string
  TAG_TreeTitles                   = 0x80020015,  // Treeview: columns have titles
  TAG_TextentrySelectionStart      = 0x851b0797,
  TAG_TextentrySelectionEnd        = 0x851b0798,
  TAG_ToolbarButtonDisabledState   = 0xf76b022e,  // toolbar button state word
  TAG_ToolbarButtonSelectedState   = 0xf76b022f,  // toolbar button state word
  TAG_ApplicationTitle             = 0x804281b8,  // application creation list
  TAG_ApplicationAuthor            = 0x80424842,
  TAG_ApplicationVersion           = 0x8042b33f,
  TAG_ApplicationCopyright         = 0x8042ef4d,
  TAG_ApplicationDescription       = 0x80421fc6,
  TAG_ApplicationBase              = 0x8042e07a,
  TAG_ApplicationUnusedA           = 0x80422387,  // always 0; the factory passes it over
  TAG_ApplicationUnusedB           = 0x80425ee5,  // always 0; the factory passes it over
  TAG_ApplicationWindow            = 0x8042bfe0,  // one pair per window
  TAG_WeightReserved               = 0x80000258,  // always passed (100); becomes a Weight pair
  TAG_BaseFontSize                 = 0x8000025c,  // widget's base point size, 0 until needed
  TAG_RootObject                   = 0x8042cba5,  // window's root group backend object
  TAG_ParentReserved               = 0x80000095,  // window; becomes a Parent pair
  TAG_ActiveFlag                   = 0x8000026a,  // window's active flag
  TAG_MenuitemCheckIt              = 0x80425ace,
  TAG_MenuitemToggle               = 0x80424d5c,
  TAG_MenuitemCommandString        = 0x8042b9cc,  // Shortcut is a command string
  TAG_MenuitemExclude              = 0x80420bc6,  // radio run exclusion mask
  TAG_SelectedReserved             = 0x8000003b,  // menu item; becomes a Selected pair
  TAG_ScrollgroupContents          = 0x80421261,  // inner Virtgroup backend object
  TAG_PageTitles                   = 0x804297ec,  // Pageview title array
  TAG_PageImages                   = 0x80000075,  // Pageview image array
  TAG_ChoiceEntries                = 0x80420629,  // item strings
  TAG_RadioEntries                 = 0x8042b6a1,  // item strings
  TAG_ComboboxItems                = 0x8000006f,  // item strings
  TAG_LeafTexts                    = 0x800000bf,  // column texts
  TAG_CheckboxLabel                = 0x80000009,  // element text
  TAG_ListviewItemText             = 0x8000006d,  // element text
  TAG_ToolbarButtonLabel           = 0x8000001d,  // element text
  TAG_AcceleratorItemKey           = 0x800000d1,  // element text
  TAG_ToolbarButtons               = 0xf76b0237,  // button records
  TAG_ToolbarImages                = 0xf76b0238,  // button image records
  TAG_ToolbarStatusbar             = 0x800000d6,  // following status bar record
  TAG_ToolbarObject                = 0x800000d7,  // toolbar's own record
  TAG_StatusbarCount               = 0x80000040,
  TAG_StatusbarWidths              = 0x80000041,
  TAG_StatusbarEntries             = 0x80000042,
  TAG_CorvantisVM                  = 0x8000005c,  // script state
  TAG_HyperlinkLabelSet            = 0x80000280,  // 1 once a label was set
  TAG_ClickColumnState             = 0x800000da,  // column under the mouse, data-view lists
};
