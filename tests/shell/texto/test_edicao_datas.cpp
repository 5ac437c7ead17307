// Dates, the date check and the helpers of numeric edit boxes.
#include "casos.h"
#include "shell/funcoes_texto.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <memory>
#include <vector>

using namespace funcoes;

namespace {

constexpr QChar kNul;
constexpr QChar kBackspace(u'\b');

TEST(Datas, UltimoDiaMesEPartes)
{
    const struct { QDate data; int ultimo; QString texto; } casos[] = {
        {QDate(2024, 2, 10), 29, "20240210"}, {QDate(2023, 2, 10), 28, "20230210"},
        {QDate(2024, 4, 1), 30, "20240401"}, {QDate(2024, 12, 31), 31, "20241231"},
        {QDate(1999, 1, 5), 31, "19990105"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(UltimoDiaMes(c.data), c.ultimo) << c.texto.toStdString();
        EXPECT_EQ(DataTexto(c.data), c.texto);
        EXPECT_EQ(QString("%1%2%3").arg(Ano(c.data)).arg(Mes(c.data), 2, 10, QChar(u'0')).arg(Dia(c.data), 2, 10, QChar(u'0')),
                  c.texto);
    }
}

TEST(Datas, DiaExtenso2)
{
    const QString nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    const QDate domingo(2024, 3, 3);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(DiaExtenso2(domingo.addDays(i)), nomes[i]) << i;
}

TEST(Datas, MesExtenso)
{
    const QString nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                             "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MesExtenso(m), nomes[m - 1]) << m;
    EXPECT_EQ(MesExtenso(0), "");
    EXPECT_EQ(MesExtenso(13), "");
}

TEST(Datas, ValidarData)
{
    const struct { QString texto; bool valida; } casos[] = {
        {"31/12/2024", true}, {"29/02/2024", true}, {"01/01/1900", true},
        {"29/02/2023", false}, {"31/04/2024", false}, {"32/01/2024", false}, {"00/01/2024", false},
        {"2024-12-31", false}, {"  /  /    ", false}, {"", false}, {"abc", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarData(c.texto), c.valida) << c.texto.toStdString();
}

TEST(Edicao, ValidaQuebrado)
{
    const struct { QString texto; std::optional<int> cursor; bool esperado; } casos[] = {
        {"12", 2, true}, {"12", 1, true}, {"", 0, false}, {"  ", 1, false}, {"12", 0, false},
        {"1,5", 3, false}, {"12", std::nullopt, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidaQuebrado(CaixaNumerica{c.texto, c.cursor}), c.esperado) << c.texto.toStdString();
}

TEST(Edicao, ValidaQuebrado2)
{
    const struct {
        QString texto; std::optional<int> cursor; QChar tecla;
        QChar esperado; QString textoDepois; std::optional<int> cursorDepois;
    } casos[] = {
        {"", 0, u'5', u'5', "", 0},
        {"12", 2, kBackspace, kBackspace, "12", 2},
        {"12", 1, u'0', u'0', "12", 1},
        {"", 0, u'.', kNul, "0,", 2},
        {"", 0, u',', kNul, "0,", 2},
        {"12", 2, u'.', u',', "12", 2},
        {"12", 2, u',', u',', "12", 2},
        {"12", 0, u',', kNul, "12", 0},
        {"1,2", 3, u',', kNul, "1,2", 3},
        {"12", 0, u'-', u'-', "12", 0},
        {"", 0, u'-', u'-', "", 0},
        {"12", 1, u'-', kNul, "12", 1},
        {"-12", 0, u'-', kNul, "-12", 0},
        {"12", 2, u'a', kNul, "12", 2},
        {"12", 2, u' ', kNul, "12", 2},
        // a control without caret: text empty, the caret tests pass
        {"", std::nullopt, u'-', u'-', "", std::nullopt},
        {"", std::nullopt, u'.', kNul, "0,", std::nullopt},
        {"", std::nullopt, u'7', u'7', "", std::nullopt},
    };
    for (const auto& c : casos) {
        CaixaNumerica caixa{c.texto, c.cursor};
        EXPECT_EQ(ValidaQuebrado2(caixa, c.tecla), c.esperado) << c.texto.toStdString() << " " << char(c.tecla.unicode());
        EXPECT_EQ(caixa.texto, c.textoDepois);
        EXPECT_EQ(caixa.cursor, c.cursorDepois);
    }
}

TEST(Edicao, CaixasDeVerdade)
{
    QLineEdit vazia;
    EXPECT_FALSE(ValidaQuebrado(&vazia));
    EXPECT_EQ(ValidaQuebrado2(&vazia, u','), kNul);
    EXPECT_EQ(vazia.text(), "0,");
    EXPECT_EQ(vazia.cursorPosition(), 2);
    EXPECT_EQ(ValidaQuebrado2(&vazia, u'.'), kNul);   // already has its separator

    QLineEdit numero("12");
    numero.setCursorPosition(2);
    EXPECT_TRUE(ValidaQuebrado(&numero));
    EXPECT_EQ(ValidaQuebrado2(&numero, u'.'), u',');
    EXPECT_EQ(numero.text(), "12");
    numero.setCursorPosition(0);
    EXPECT_FALSE(ValidaQuebrado(&numero));
    EXPECT_EQ(ValidaQuebrado2(&numero, u'-'), u'-');

    QPushButton botao("OK");
    EXPECT_FALSE(ValidaQuebrado(&botao));
    EXPECT_EQ(ValidaQuebrado2(&botao, u'-'), u'-');
    EXPECT_EQ(ValidaQuebrado2(&botao, u'.'), kNul);
    EXPECT_EQ(ValidaQuebrado2(&botao, u'3'), u'3');
    EXPECT_EQ(ValidaQuebrado2(&botao, u'x'), kNul);
    EXPECT_EQ(botao.text(), "OK");
    EXPECT_EQ(ValidaQuebrado2(nullptr, u'1'), u'1');
}

TEST(Edicao, CoresDeEntradaESaida)
{
    std::vector<std::unique_ptr<QWidget>> recebem;
    recebem.emplace_back(new QLineEdit);
    recebem.emplace_back(new QTextEdit);
    recebem.emplace_back(new QPlainTextEdit);
    recebem.emplace_back(new QComboBox);
    for (const auto& w : recebem) {
        const QColor padrao = QApplication::palette(w.get()).color(QPalette::Base);
        CorEntrada(w.get());
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(0, 0, 255)) << w->metaObject()->className();
        CorSaida(w.get());
        EXPECT_EQ(w->palette().color(QPalette::Base), padrao) << w->metaObject()->className();
    }

    std::vector<std::unique_ptr<QWidget>> naoRecebem;
    naoRecebem.emplace_back(new QPushButton);
    naoRecebem.emplace_back(new QLabel);
    for (const auto& w : naoRecebem) {
        const QColor antes = w->palette().color(QPalette::Base);
        CorEntrada(w.get());
        EXPECT_EQ(w->palette().color(QPalette::Base), antes) << w->metaObject()->className();
        CorSaida(w.get());
        EXPECT_EQ(w->palette().color(QPalette::Base), antes) << w->metaObject()->className();
    }
    CorEntrada(nullptr);
    CorSaida(nullptr);
}

}  // namespace
