/*
 * Pins the values that freshly built metadata and instance records hold, and checks that copying a
 * record also copies what it contains. The first two tests build const objects and compare their
 * fields directly, without a database. The third fills a record, copies it, changes the copy and
 * then looks back at the source.
 */
#include "service/records/InstanceRecords.h"
#include "service/records/MetaDataRecords.h"

#include <gtest/gtest.h>

using namespace CorvaneSpace;

TEST(RecordsTest, DefaultsOfTheMetadataRecords) {
    const MNormalColumn col;
    EXPECT_EQ(col.ID, 0);
    EXPECT_EQ(col.Version, 0);
    // Some fields start at -1 and others at 0, so code that tests for an unset value can't use one
    // common marker.
    EXPECT_EQ(col.DataType, -1);
    EXPECT_EQ(col.MaxLength, 256);
    EXPECT_EQ(col.MinLength, 0);
    EXPECT_EQ(col.NumLength, 10);
    EXPECT_EQ(col.NumPresision, 3);
    EXPECT_EQ(col.T_M_EntityViewID, -1);
    EXPECT_EQ(col.T_M_EntityTableID, -1);
    EXPECT_EQ(col.FkTableID, -1);
    EXPECT_EQ(col.T_M_EntityModelID, -1);
    EXPECT_EQ(col.delVersion, 0);

    const MFolder folder;
    EXPECT_EQ(folder.folderType, 1);
    EXPECT_EQ(folder.T_M_FolderID, -1);
    EXPECT_EQ(folder.T_M_EntityModelID, -1);

    const MTableOfFolder table;
    EXPECT_EQ(table.T_M_EntityModelID, -1);
    EXPECT_EQ(table.countType, 0);
    EXPECT_TRUE(table.innerName.empty());

    const MEntityModel model;
    EXPECT_EQ(model.isVersionLocked, 0);
    EXPECT_EQ(model.isReleased, 0);
}

TEST(RecordsTest, DefaultsOfTheInstanceRecords) {
    const IEntityModel info;
    EXPECT_EQ(info.name, "new entity model");
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.isEncrypted, 0);

    const ITableData row;
    EXPECT_EQ(row.columnCount, -1);
    // Running to MaxColumns makes the check follow the constant when the number of slots changes.
    for (int i = 0; i < ITableData::MaxColumns; ++i) {
        EXPECT_EQ(row.columnTypes[i], 0);
        EXPECT_TRUE(row.columnNames[i].empty());
    }
}

TEST(RecordsTest, CopiesAreIndependentOfTheirSource) {
    MMetaDataSet source;
    MTable table;
    table.Name = "t";
    source.tableList.push_back(table);
    source.entityModel.Name = "model";

    MMetaDataSet copy = source;
    // If the copy shared its elements, the source would now read "changed"; if it shared the list,
    // its size would become 2.
    copy.tableList.front().Name = "changed";
    copy.tableList.push_back(MTable());
    copy.entityModel.Name = "other";

    EXPECT_EQ(source.tableList.size(), 1u);
    EXPECT_EQ(source.tableList.front().Name, "t");
    EXPECT_EQ(source.entityModel.Name, "model");

    ITableData row;
    // Index 79 needs at least 80 slots in both arrays; with fewer, this write would go out of
    // bounds.
    row.columnNames[79] = "last";
    row.columnTypes[79] = 6;
    ITableData rowCopy = row;
    rowCopy.columnNames[79] = "x";
    EXPECT_EQ(row.columnNames[79], "last");
    EXPECT_EQ(rowCopy.columnTypes[79], 6);
}
