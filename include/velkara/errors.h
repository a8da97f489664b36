// The messages the plug-in reports, registered with the host at load time.
#pragma once

enum ErrorMessage {
  MSG_NONE = 0,
  MSG_XmlParserCreate = 1,  // "XML_ParserCreate failed!"
  MSG_XmlParse = 2,  // "Error parsing XML: %s"
  MSG_ApplicationExpected = 3,  // "<application> element expected in line %d!"
  MSG_OneApplication = 4,  // "There can only one <application> element! (line %d)"
  MSG_WindowElementExpected = 5,  // "<window>, <accelerator>, <menubar>, <menu> or <menuitem> element expected in line %d!"
  MSG_UnknownAttribute = 6,  // "Unknown attribute %s"
  MSG_UnknownElement = 7,  // "Unknown element %s"
  MSG_GroupExpected = 8,  // "<vgroup> or <hgroup> expected! (line %d)"
  MSG_NeedWindow = 9,  // "Need at least one <window> element!"
  MSG_NeedGroup = 10,  // "Need at least one group element inside <window>!"
  MSG_NeedWidget = 11,  // "Need at least one widget element per group!"
  MSG_SingleRootGroup = 12,  // "Root element of window must be just a single group!"
  MSG_Syntax = 13,  // "Syntax error in line %d!"
  MSG_NotAllowedHere = 14,  // "This element is not allowed here! (line %d)"
  MSG_NeedItem = 15,  // "Need at least one <item> element! (line %d)"
  MSG_InvalidCharsElement = 16,  // "Invalid characters used in element! (line %d)"
  MSG_InvalidCharsString = 17,  // "Invalid characters used in string parameter!"
  MSG_ObjectNotFound = 18,  // "Cannot find ZOAD object \"%s\"!"
  MSG_AttributeNotRecognized = 19,  // "Attribute \"%s\" not recognized for this class!"
  MSG_UnknownValue = 20,  // "Unknown value \"%s\" for this tag!"
  MSG_IncompatibleBridge = 21,  // "Incompatible bridge to Corvantis API!"
  MSG_UnknownEscapeLine = 22,  // "Unknown escape code! (line %d)"
  MSG_UnknownEscape = 23,  // "Unknown escape code!"
  MSG_UnknownNotification = 24,  // "Unknown notification %s"
  MSG_DoubleNotification = 25,  // "Double notification on event type \"%s\"!"
  MSG_ErrorCreatingObject = 26,  // "Error creating ZOAD object \"%s\"!"
  MSG_InvalidColor = 27,  // "Invalid color specification!"
  MSG_MenuExpected = 28,  // "<menu> element expected in line %d!"
  MSG_ItemExpected = 29,  // "<item> element expected in line %d!"
  MSG_MenubarNeedsMenu = 30,  // "Menubar needs at least one <menu> element!"
  MSG_NeedItemPerMenu = 31,  // "Need at least one <item> element per menu!"
  MSG_NotAMenubar = 32,  // "ZOAD object \"%s\" is not a <menubar> instance!"
  MSG_NoNestedSubmenus = 33,  // "Submenus must not have own submenus!"
  MSG_MethodNotRecognized = 34,  // "Method \"%s\" not recognized for this class!"
  MSG_CustomClass = 35,  // "Error building custom class!"
  MSG_ColumnExpected = 36,  // "Expected a <column> element! (line %d)"
  MSG_ItemsNotBalanced = 37,  // "<item> elements per <column> must be balanced! (line %d)"
  MSG_ColgroupNotBalanced = 38,  // "<colgroup> is not balanced!"
  MSG_ColgroupNoColumns = 39,  // "<colgroup> does not defined any columns!"
  MSG_TooManyNesting = 40,  // "Too many nesting levels!"
  MSG_IdUsed = 41,  // "ID \"%s\" already used by this application!"
  MSG_BrushData = 42,  // "Error obtaining graphics data from brush %d!"
  MSG_AttributeRequired = 43,  // "Attribute %s is required for this class!"
  MSG_DisplayIdNotFound = 44,  // "Display ID %d not found!"
  MSG_MenubarUsed = 45,  // "Menubar object \"%s\" has already been used!"
  MSG_ButtonExpected = 46,  // "Expected a <button> element! (line %d)"
  MSG_NeedTheBar = 47,  // "This program needs at least TheBar.mcc 26.17!"
  MSG_NeedTextEditor = 48,  // "This program needs at least TextEditor.mcc 15.55!"
  MSG_NodeOrLeafExpected = 49,  // "Expected a <node> or <leaf> element! (line %d)"
  MSG_ColumnNodeOrLeafExpected = 50,  // "Expected a <column>, <node> or <leaf> element! (line %d)"
  MSG_ExpectedNodeOrLeaf = 51,  // "Expected a treeview node or leaf! (object \"%s\")"
  MSG_ExpectedNode = 52,  // "Expected a treeview node! (object \"%s\")"
  MSG_NoActiveEntry = 53,  // "No active entry!"
  MSG_TooManyColumns = 54,  // "Too many columns!"
  MSG_ColumnOutOfRange = 55,  // "Specified column index is out of range!"
  MSG_EntryOutOfRange = 56,  // "Specified entry index is out of range!"
  MSG_NotDynamic = 57,  // "Type not supported by dynamic object creation!"
  MSG_StillAttached = 58,  // "Cannot free object while it is still attached!"
  MSG_AlreadyAttached = 59,  // "This object has already been attached to a parent!"
  MSG_NotAttached = 60,  // "This object is currently not attached to a parent!"
  MSG_DeclarationsNotBalanced = 61,  // "XML declarations are not balanced!"
  MSG_NeedMui4 = 62,  // "This feature needs at least MUI 4.0!"
  MSG_WxSetup = 63,  // "Error setting up wxWidgets!"
  MSG_NeedHTMLview = 64,  // "This program needs at least HTMLview.mcc 12.5!"
  MSG_NoValidParent = 65,  // "Object \"%s\" is no valid parent!"
  MSG_NeedParent = 66,  // "You need to specify a parent for this object!"
  MSG_FunctionExpected = 67,  // "Function expected in parameter %s!"
  MSG_ToolbarFirst = 68,  // "<toolbar> must always be the first element of the window's root group!"
  MSG_StatusbarLast = 69,  // "<statusbar> must always be the last element of the window's root group!"
  MSG_NotAMenu = 70,  // "ZOAD object \"%s\" is not a <menu> instance!"
  MSG_ContextMenu = 71,  // "Error building context menu!"
  MSG_ValueExpected = 72,  // "Value expected in parameter %s!"
  MSG_ColumnsFirst = 73,  // "Column declarations must be made before <node> or <leaf> elements!"
  MSG_LeafTooManyItems = 74,  // "<leaf> has more items than there are columns in your treeview! (line %d)"
  MSG_NotAChild = 75,  // "Specified item is not a child of the specified list node!"
  MSG_ColumnNoIcons = 76,  // "Specified column doesn't support icons!"
  MSG_Internal = 77,  // "....this error is just for internal use..."
  MSG_NotAnAccelerator = 78,  // "ZOAD object \"%s\" is not an <accelerator> instance!"
  MSG_AcceleratorUsed = 79,  // "Accelerator object \"%s\" has already been used!"
  MSG_NeedRequire = 80,  // "You need to @REQUIRE this plugin before you can call its functions!"
  MSG_ImageNotFound = 81,  // "Could not find specified image!"
  MSG_IconData = 82,  // "Error obtaining graphics data from icon %d!"
  MSG_SplitterChildren = 83,  // "Splitter widget needs exactly two children!"
  MSG_ConstantNotFound = 84,  // "Constant not found in XML! (line %d)"
  MSG_ConstantNotNumerical = 85,  // "Constant must be numerical! (line %d)"
  MSG_ColumnsOnlyListview = 86,  // "Adding and removing columns is only supported in listview and dataview mode!"
  MSG_InvalidListview = 87,  // "Invalid listview configuration!"
  MSG_COUNT = 88
};

// Host error numbers returned directly.
enum : int {
  HOSTERR_NOMEM = 1000,
  HOSTERR_WINDOW_CLOSED = 1003,
  HOSTERR_WRONG_USAGE = 1055,
  HOSTERR_ARGUMENT = 1140,
  HOSTERR_TOO_MANY_ARGS = 1193,
  HOSTERR_UNKNOWN_OPTION = 1222,
  HOSTERR_BUFFER_RESIZE = 1522,
};

// The message texts in registration order (index 1..87; 0 is NULL).
extern const char *const ErrorMessageTexts[MSG_COUNT];
// The codes the host returned for each message; 0 until registered.
extern int RegisteredErrors[MSG_COUNT];

// Registers every message with the host in order.
void RegisterAllErrorMessages(void);
// Return the code of a message after setting its argument.
int ErrorCode(ErrorMessage msg);
int FailWithString(ErrorMessage msg, const char *arg);
int FailWithNumber(ErrorMessage msg, int arg);
// Message with a composed "%s" argument built from fmt and the values.
int FailWithFormat(ErrorMessage msg, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
