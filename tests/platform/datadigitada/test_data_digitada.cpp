// A date box driven by keys as a clerk types: the date typed whole from any cursor position, the
// short forms, Backspace, Esc, a date that does not exist, and Alt keys left to the window.
#include "platform/data_digitada.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(DataDigitada, DigitosComoData)
{
    const QDate hoje(2026, 12, 30);
    const struct {
        const char* digitos;
        QDate esperada;
    } casos[] = {{"29122026", QDate(2026, 12, 29)}, {"010127", QDate(2027, 1, 1)}, {"2912", QDate(2026, 12, 29)},
                 {"31022026", QDate()},              {"291", QDate()},              {"29a22026", QDate()}};
    for (const auto& c : casos) {
        const auto d = platform::LerDataDigitada(QString::fromLatin1(c.digitos), hoje);
        EXPECT_EQ(d.value_or(QDate()), c.esperada) << c.digitos;
    }
}

// A time box typed whole from any cursor position: the time of four digits, a digit no time can
// have there refused (the box keeps its time), ':' skipped.
TEST(HoraDigitada, TeclasDeQualquerPosicao)
{
    const struct {
        std::vector<Qt::Key> antes;
        const char* digitos;
        QTime esperada;
    } casos[] = {
        {{Qt::Key_Home}, "0930", QTime(9, 30)},   {{Qt::Key_End}, "2359", QTime(23, 59)},
        {{Qt::Key_Right}, "07:05", QTime(7, 5)},  {{}, "2500", QTime(10, 15)},
        {{}, "25:00", QTime(10, 15)},             {{}, "1275", QTime(10, 15)},
        {{}, "9", QTime(10, 15)},                 {{Qt::Key_End}, "1860", QTime(10, 15)},
    };
    for (const auto& c : casos) {
        QTimeEdit t;
        t.setDisplayFormat(QStringLiteral("HH:mm"));
        t.setTime(QTime(10, 15));
        platform::DigitacaoDeHora(&t);
        t.show();
        t.setFocus();
        for (Qt::Key k : c.antes) QTest::keyClick(&t, k);
        QTest::keyClicks(&t, QString::fromLatin1(c.digitos));
        QTest::keyClick(&t, Qt::Key_Return);
        EXPECT_EQ(t.time(), c.esperada) << c.digitos;
    }
    EXPECT_EQ(platform::LerHoraDigitada(u"0000"), QTime(0, 0));
    EXPECT_FALSE(platform::LerHoraDigitada(u"2400"));
}

struct Caixa {
    Caixa()
    {
        d.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d.setDate(QDate(2026, 12, 30));
        platform::DigitacaoDeData(&d);
        d.show();
        d.setFocus();
    }
    QDateEdit d;
};

TEST(DataDigitada, TeclasDeQualquerPosicao)
{
    // the keys before the digits: where the cursor stands when the date is typed
    const struct {
        std::vector<Qt::Key> antes;
        const char* digitos;
        QDate esperada;
    } casos[] = {
        {{Qt::Key_Home}, "29122026", QDate(2026, 12, 29)},
        {{Qt::Key_End}, "29122026", QDate(2026, 12, 29)},
        {{Qt::Key_Right}, "01012027", QDate(2027, 1, 1)},
        {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, "15062026", QDate(2026, 6, 15)},
        {{}, "31022026", QDate(2026, 12, 30)},  // no such day: the date the box had
    };
    for (const auto& c : casos) {
        Caixa x;
        for (Qt::Key k : c.antes)
            QTest::keyClick(&x.d, k);
        QTest::keyClicks(&x.d, QString::fromLatin1(c.digitos));
        QTest::keyClick(&x.d, Qt::Key_Return);
        EXPECT_EQ(x.d.date(), c.esperada) << c.digitos;
        EXPECT_EQ(x.d.text(), c.esperada.toString(QStringLiteral("dd/MM/yyyy"))) << c.digitos;
    }
}

TEST(DataDigitada, CurtaApagarEscEAlt)
{
    Caixa x;
    QTest::keyClicks(&x.d, QStringLiteral("0101"));
    EXPECT_EQ(x.d.findChild<QLineEdit*>()->text(), QStringLiteral("01/01/____"));
    QTest::keyClick(&x.d, Qt::Key_Backspace);
    QTest::keyClicks(&x.d, QStringLiteral("2"));
    QTest::keyClicks(&x.d, QStringLiteral("27"));
    QTest::keyClick(&x.d, Qt::Key_Return);  // six digits: this century
    EXPECT_EQ(x.d.date(), QDate(2027, 2, 1));
    QTest::keyClicks(&x.d, QStringLiteral("0503"));
    QTest::keyClick(&x.d, Qt::Key_Escape);
    EXPECT_EQ(x.d.date(), QDate(2027, 2, 1));
    EXPECT_EQ(x.d.text(), QStringLiteral("01/02/2027"));
    // a key with Alt is a shortcut, never a digit of the date
    QTest::keyClick(&x.d, Qt::Key_1, Qt::AltModifier);
    QTest::keyClicks(&x.d, QStringLiteral("03032026"));
    EXPECT_EQ(x.d.date(), QDate(2026, 3, 3));
}

// Installed once for the program: a date box any window makes takes the typing when shown; one
// with another layout keeps its own.
TEST(DataDigitada, TodasAsCaixasDoPrograma)
{
    platform::DigitacaoDeDataEmTodasAsCaixas();
    QDateEdit d;
    d.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d.setDate(QDate(2026, 12, 30));
    QDateEdit mes;
    mes.setDisplayFormat(QStringLiteral("MM/yyyy"));
    mes.setDate(QDate(2026, 12, 1));
    d.show();
    mes.show();
    d.setFocus();
    QTest::keyClick(&d, Qt::Key_End);
    QTest::keyClicks(&d, QStringLiteral("05012027"));
    EXPECT_EQ(d.date(), QDate(2027, 1, 5));
    EXPECT_FALSE(mes.property("qvr_digitacao_data").toBool());
}

}  // namespace
