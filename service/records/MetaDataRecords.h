#ifndef SERVICE_RECORDS_METADATARECORDS_H
#define SERVICE_RECORDS_METADATARECORDS_H

#include <list>
#include <string>

namespace CorvaneSpace {

// Metadata records: each is the image of one row of the metadata library.
// A field that names another row by its ID uses -1 for "no row"; a record's
// own ID of 0 stands for a record not stored yet.

// Common base of the metadata records; not used on its own.
struct MObject {
    int ID = 0;
    std::string Name;
    int Version = 0;
    std::string Description;
    std::string DisplayName;
};

// One version of an entity model (a T_M_EntityModel row).
struct MEntityModel : MObject {
    int Type = 0;
    int isVersionLocked = 0;
    int isDeleted = 0;
    int isReleased = 0;
};

// A folder that groups table definitions (a T_M_Folder row); its Version and
// DisplayName are not stored.
struct MFolder : MObject {
    int folderType = 1;
    int T_M_FolderID = -1;
    int T_M_EntityModelID = -1;
};

struct MTableBase : MObject {
    int T_M_EntityModelID = -1;
    int isDeleted = 0;
    int addVersion = 0;
    int delVersion = 0;  // 0 while the table is present
    std::string innerName;
};

// One table definition (a T_M_EntityTable row).
struct MTable : MTableBase {
    int countType = 0;
};

// A table definition together with the folder that holds it.
struct MTableOfFolder : MTable {
    int T_M_FolderID = -1;
};

// The fields of MTableBase in another order: T_M_EntityModelID comes last.
struct MColumnBase : MObject {
    int isDeleted = 0;
    int addVersion = 0;
    int delVersion = 0;  // 0 while the column is present
    std::string innerName;
    int T_M_EntityModelID = -1;
};

// One column definition (a T_M_NormalColumn row). DataType holds a column
// type code: 1 integer, 2 text, 3 real, 6 blob (4 and 5 become 6 in instance
// tables), -1 not set.
struct MNormalColumn : MColumnBase {
    std::string DefaultValue;
    int DataType = -1;
    int isIndex = 0;
    int isOnly = 0;
    int isAutoIncrement = 0;
    int MaxLength = 256;
    int MinLength = 0;
    int NumLength = 10;
    int NumPresision = 3;
    int T_M_EntityViewID = -1;
    int T_M_EntityTableID = -1;
    int isFindKey = 0;
    int interfaceAttrType = 0;
    int FkType = 0;
    int FkTableID = -1;
};

// One model version with its table and column definitions.
struct MMetaDataSet {
    std::list<MTable> tableList;
    std::list<MNormalColumn> colList;
    MEntityModel entityModel;
};

}  // namespace CorvaneSpace

#endif
