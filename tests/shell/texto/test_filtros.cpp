// Character filters and word-case helpers.
#include "casos.h"
#include "shell/funcoes_texto.h"

#include <functional>

using namespace funcoes;

namespace {

// Checks the text filters by comparing exact strings, mostly through tables of inputs and expected
// results. Functions from one string to one string share confere, while those with further
// arguments or a bool result keep a local struct and loop. A failing row prints its input and does
// not stop the rows after it.
struct CasoTexto {
    QString entrada;
    QString esperado;
};

void confere(const std::function<QString(const QString&)>& rotina, std::initializer_list<CasoTexto> casos)
{
    for (const auto& c : casos)
        EXPECT_EQ(rotina(c.entrada), c.esperado) << c.entrada.toStdString();
}

TEST(Filtros, TrocasSimples)
{
    confere(TiraPonto, {{"1.234.567,89", "1234567,89"}, {"abc", "abc"}, {"", ""}});
    confere(TiraTraco, {{"01--234", "01234"}, {"12345-678", "12345678"}, {"-", ""}});
    confere(funcoes::TiraEcomercial, {{"&Arquivo", "Arquivo"}, {"P&&D", "PD"}, {"Sair", "Sair"}});
    confere(TrocaVigulaPonto, {{"1,5,6", "1.5.6"}, {"12", "12"}});
    confere(TiraUnderline, {{"nome_do_cliente", "nome do cliente"}, {"__", "  "}});
    confere(ColocaUnderline, {{"Nome do Cliente", "Nome_do_Cliente"}, {" a ", "_a_"}});
    // The first character goes to the end, one step per call, and spaces count: "Oferta " ends in
    // a space, so the O lands after it.
    confere(MovimentaTexto, {{"abc", "bca"}, {"a", "a"}, {"", ""}, {"Oferta ", "ferta O"}});
}

TEST(Filtros, TiraLetra)
{
    // letras is a set of single letters matched in either case: "AX" takes A, a, a and x out of
    // "Abacaxi" and leaves "bci".
    const struct { QString texto; QString letras; QString esperado; } casos[] = {
        {"Abacaxi", "a", "bcxi"}, {"Abacaxi", "AX", "bci"}, {"AÇÃO", "ç", "AÃO"},
        {"abc", "", "abc"}, {"", "a", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TiraLetra(c.texto, c.letras), c.esperado) << c.texto.toStdString();
}

TEST(Filtros, RetornaSomenteNumeros)
{
    // The literal is split after \0 because "\034" would be read as one octal escape; the length 5
    // keeps the NUL and the digits behind it in the string.
    confere(RetornaSomenteNumeros, {
        {"(11) 98765-4321", "11987654321"}, {"abc", ""}, {"", ""},
        {QString::fromUtf16(u"12\0" "34", 5), "12"},   // stops at a NUL
        {QString::fromUtf8("1٢3"), "13"},   // only the digits 0 to 9
    });
}

TEST(Filtros, DigitosSomente)
{
    const struct { QString texto; bool alfanumerico; bool numero; } casos[] = {
        {"", false, true}, {"123", false, true}, {"0", false, true}, {"12a", true, false},
        {"1 2", true, false}, {" 1", true, false}, {"12.3", true, false},
        {QString::fromUtf8("١"), true, false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(IsAphaNumerico(c.texto), c.alfanumerico) << c.texto.toStdString();
        EXPECT_EQ(VerificaNumero(c.texto), c.numero) << c.texto.toStdString();
    }
}

TEST(Filtros, BuscaTroca)
{
    const struct { QString texto; QChar caractere; QChar troca; QString esperado; } casos[] = {
        {"NºÃÍÉ€", u' ', u'_', "NoAIEC"},
        {"a b c", u' ', u'_', "a_b_c"},
        {"º", u'o', u'x', "x"},            // mapped first, then compared
        {"ãíé", u'z', u'y', "ãíé"},        // only the listed capitals are mapped
        {"", u'a', u'b', ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(BuscaTroca(c.texto, c.caractere, c.troca), c.esperado) << c.texto.toStdString();
}

TEST(Filtros, PrimeiraLetraMaiscula)
{
    // A leading é or 1 passes through unchanged yet fills the word's first place, so the letter
    // behind it is not raised.
    confere(PrimeiraLetraMaiscula, {
        {"nome do cliente", "Nome Do Cliente"}, {"NOME  DO", "Nome  Do"},
        {"JOÃO éDSON", "JoÃo édson"},   // only A-Z and a-z change case
        {" a", " A"}, {"", ""}, {"1abc", "1abc"},
    });
}

TEST(Filtros, PrimeiraLetraMinuscula)
{
    confere(PrimeiraLetraMinuscula, {
        {"Nome Do Cliente", "nome do cliente"}, {"NOME DO", "nOME dO"}, {"Ébano", "Ébano"}, {"", ""},
    });
}

TEST(Filtros, CaptionEColuna)
{
    // The case changes while spaces still part the words: before the underlines go in, and after
    // they are taken out.
    EXPECT_EQ(ColocaUnderline(PrimeiraLetraMinuscula("Nome Cliente")), "nome_cliente");
    EXPECT_EQ(PrimeiraLetraMaiscula(TiraUnderline("nome_cliente")), "Nome Cliente");
}

TEST(Filtros, RetirarCaracteres)
{
    EXPECT_EQ(CaracteresPadrao(), QString::fromUtf8("~`!@#$%^&*()_-+=|\\<>,.?/æ:\"'"));
    // With padrao the standard set is added to caracteres: "R$ 1.234,56" loses R by the argument
    // and $, dot and comma by the set, while the space, in neither, stays. Case counts here, so Æ
    // survives æ.
    const struct { QString texto; QString caracteres; bool padrao; QString esperado; } casos[] = {
        {"a-b.c", "", true, "abc"},
        {"a-b.c", ".", false, "a-bc"},
        {"R$ 1.234,56", "R", true, " 123456"},
        {CaracteresPadrao() + "x", "", true, "x"},
        {"Æ", "", true, "Æ"},
        {"abc", "", false, "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetirarCaracteres(c.texto, c.caracteres, c.padrao), c.esperado) << c.texto.toStdString();
}

}  // namespace
