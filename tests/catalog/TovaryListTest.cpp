#include "tests/support/QtPrinters.h"
#include "viewer/core/Tovary.h"

#include <gtest/gtest.h>

namespace {
// Items named by a tag and their index; counts how often one is decoded.
class Numbered final : public TovarSource {
public:
    Numbered(QString tag, qsizetype n) : tag_(std::move(tag)), n_(n) {}
    qsizetype size() const override { return n_; }
    Tovar decode(qsizetype i) const override {
        ++decodes;
        Tovar t;
        if (i >= 0 && i < n_) t.NameTovar = tag_ + QString::number(i);
        return t;
    }
    mutable int decodes = 0;

private:
    QString tag_;
    qsizetype n_;
};

QStringList names(const QVector<Tovar>& v) {
    QStringList out;
    for (const Tovar& t : v) out << t.NameTovar;
    return out;
}
}  // namespace

// Plain items and appended sources read back in order; an item is decoded once
// and keeps changes made to it; a plain append after the lazy part keeps the
// order; copies are independent.
TEST(TovaryList, BehavesAsAVectorOfGoods) {
    auto a = std::make_shared<Numbered>("a", 3);
    auto b = std::make_shared<Numbered>("b", 2);
    TovaryList list{Tovar{{}, {}, "p", {}}};
    list.appendSource(a);
    list.appendSource(std::make_shared<Numbered>("empty", 0));
    list.appendSource(b);
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[4].NameTovar, "b0");
    EXPECT_EQ(list[4].NameTovar, "b0");
    EXPECT_EQ(b->decodes, 1);
    EXPECT_EQ(list.value(2).NameTovar, "a1");
    list[1].NameTovar = "changed";
    EXPECT_EQ(list.value(1).NameTovar, "changed");

    const TovaryList copy = list;
    list << Tovar{{}, {}, "q", {}};
    EXPECT_EQ(names(list), QStringList({"p", "changed", "a1", "a2", "b0", "b1", "q"}));
    EXPECT_EQ(names(copy), QStringList({"p", "changed", "a1", "a2", "b0", "b1"}));
    list.resize(2);
    EXPECT_EQ(names(list), QStringList({"p", "changed"}));
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}
