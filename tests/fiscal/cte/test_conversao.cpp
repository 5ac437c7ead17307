// The CT-e code tables: codes both ways, the printed texts, services, schemas, versions, models and
// the event codes through the registry.

#include "fiscal/transport/cte/model/pcteconversaocte.h"

#include <gtest/gtest.h>

namespace {

// Checks the CT-e conversion functions against tables of expected results, in both directions.
// Reading functions return a value and report success through a flag, so each reading case holds a
// code, the value and the flag, and one template runs them for whichever enumeration is given.
// Writing functions return text, which is compared directly, including for values outside the
// enumeration. The last test covers schemas, numeric versions and the event registry, a list
// shared by the whole process.
template <typename E>
struct CasoLeitura {
    QString codigo;
    E valor;
    bool ok;
};

// E has to be named by the caller, because it cannot be deduced from nested braces; F is deduced
// from the function passed. The value is checked even when the code is refused, so the fallback is
// part of what callers may rely on.
template <typename E, typename F>
void conferirLeituras(F ler, std::initializer_list<CasoLeitura<E>> casos)
{
    for (const auto &c : casos) {
        // The flag starts as the opposite of what is expected, so a function that forgets to set
        // it fails in both directions: a case expecting true begins with false.
        bool ok = !c.ok;
        EXPECT_EQ(ler(ok, c.codigo), c.valor) << qPrintable(c.codigo);
        EXPECT_EQ(ok, c.ok) << qPrintable(c.codigo);
    }
}

TEST(ConversaoCTe, CodigosDeLeitura)
{
    // An unknown code yields a usable-looking value, here tsNormal for "5", so the flag is the way
    // to tell a refusal from a real reading.
    conferirLeituras<TpcteTipoServico>(StrToTpServ, {{QStringLiteral("5"), tsNormal, false},
                                                      {QStringLiteral("9"), tsGTV, true},
                                                      {QStringLiteral("6"), tsTranspPessoas, true}});
    // Letter case is ignored but spaces are not trimmed: "s" is read as south, while " S" is
    // refused and falls back to drNorte.
    conferirLeituras<TpcteDirecao>(StrToTpDirecao, {{QStringLiteral("s"), drSul, true},
                                                    {QStringLiteral(" S"), drNorte, false},
                                                    {QStringLiteral("O"), drOeste, true}});
    conferirLeituras<TtpFretamento>(StrToTpFretamento, {{QString(), tfNenhum, true},
                                                        {QStringLiteral("2"), tpContinuo, true}});
    // Empty text and "5" both give crtNenhum; empty is a valid "not informed" with the flag true,
    // and "5" is an error with the flag false.
    conferirLeituras<TCRT>(StrToCRTCTe, {{QString(), TCRT::crtNenhum, true},
                                         {QStringLiteral("4"), TCRT::crtSimplesNacionalMEI, true},
                                         {QStringLiteral("5"), TCRT::crtNenhum, false}});
    conferirLeituras<TpInfManu>(StrToTpInfManu, {{QStringLiteral("1"), imCEEAV, false},
                                                 {QStringLiteral("12"), imPI967, true},
                                                 {QStringLiteral("99"), imOUTRO, true}});
    // The two functions read different code tables, and the same text can be valid in one alone:
    // "12" is imPI967 above and refused here, while "1" is refused above and accepted here.
    // Swapping them would misread documents.
    conferirLeituras<TpInfManu>(StrToTpInfManuV2, {{QStringLiteral("1"), imCEEAV, true},
                                                   {QStringLiteral("12"), imCEEAV, false},
                                                   {QStringLiteral("9"), imAAGA, true}});
    // "58" is refused, yet the value returned is the ordinary CT-e model.
    conferirLeituras<TModeloCTe>(StrToModeloCTe, {{QStringLiteral("67"), moCTeOS, true},
                                                  {QStringLiteral("64"), moGTVe, true},
                                                  {QStringLiteral("58"), moCTe, false}});
    // The version is matched as text, not as a number, so "3.0" is not taken for "3.00" and falls
    // back to ve200.
    conferirLeituras<TVersaoCTe>(StrToVersaoCTe, {{QStringLiteral("3.0"), TVersaoCTe::ve200, false},
                                                  {QStringLiteral("4.00"), TVersaoCTe::ve400, true}});
    conferirLeituras<TpcteTipoDocumentoAnterior>(StrToTpDocumentoAnterior,
                                                 {{QStringLiteral("14"), daCTRC, false},
                                                  {QStringLiteral("99"), daOutros, true},
                                                  {QStringLiteral("13"), daBL, true}});
    // Service names are matched without regard to case but in full: "CTeConsulta" is refused, the
    // complete name being "CTeConsultaProtocolo".
    conferirLeituras<TLayOutCTe>(ServicoToLayOutCTe, {{QStringLiteral("ctestatusservico"), LayCTeStatusServico, true},
                                                      {QStringLiteral("CTeConsulta"), LayCTeRecepcao, false}});
    // "-99999" is the accepted code for an unmapped event, whereas "110112" gives the same value
    // with the flag false.
    conferirLeituras<TpcnTpEvento>(StrToTpEventoCTe, {{QStringLiteral("-99999"), teNaoMapeado, true},
                                                      {QStringLiteral("110112"), teNaoMapeado, false},
                                                      {QStringLiteral("110191"), teCancInsucessoEntregaCTe, true},
                                                      {QStringLiteral("610111"), teCancPrestDesacordo, true}});
}

TEST(ConversaoCTe, CodigosDeEscrita)
{
    // Values cast from outside the enumeration must give a defined result, and it varies by
    // function: the service code and the payer text become empty, while the model prefix falls
    // back to "CTe". Empty text also stands for a member without a code, such as imPI967 in the V2
    // table. The printed texts are compared exactly, accents included.
    struct Caso {
        QString obtido, esperado;
    } casos[] = {
        {TpInfManuToStrV2(imPI967), QString()},
        {TpInfManuToStrV2(imOUTRO), QStringLiteral("99")},
        {TpInfManuToStr(imPI970), QStringLiteral("15")},
        {TpFretamentoToStr(tfNenhum), QString()},
        {CRTCTeToStr(TCRT::crtNenhum), QString()},
        {ModeloCTeToStr(moGTVe), QStringLiteral("64")},
        {TpServPagToStr(tsExcessoBagagem), QStringLiteral("8")},
        {TpServPagToStr(static_cast<TpcteTipoServico>(40)), QString()},
        {TpDocumentoToStr(tdCFeSAT), QStringLiteral("59")},
        {GetVersaoModalCTe(TVersaoCTe::ve300, mdDutoviario), QStringLiteral("3.00")},
        {GetVersaoModalCTe(TVersaoCTe::ve400, static_cast<TpcteModal>(6)), QString()},
        {SchemaCTeToStr(TSchemaCTe::schErro), QStringLiteral("Erro")},
        {SchemaCTeToStr(TSchemaCTe::schcteModalRodoviarioOS), QStringLiteral("cteModalRodoviarioOS")},
        {SchemaCTeToStr(TSchemaCTe::schevCancIECTe), QStringLiteral("evCancIECTe")},
        {LayOutToServico(LayCTeConsulta), QStringLiteral("CTeConsultaProtocolo")},
        {ModeloCTeToPrefixo(moCTeOS), QStringLiteral("CTeOS")},
        {ModeloCTeToPrefixo(static_cast<TModeloCTe>(9)), QStringLiteral("CTe")},
        {tpCTToStrText(tcGTVe), QStringLiteral("GTVe")},
        {tpCTToStrText(tcAnulacao), QStringLiteral("ANULAÇÃO")},
        {TpServToStrText(tsIntermediario), QStringLiteral("REDESP. INTERMEDIÁRIO")},
        {TpRspSeguroToStrText(rsTomadorServico), QStringLiteral("TOMADOR SERVICO")},
        {TpTomadorToStrText(static_cast<TpcteTomador>(7)), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido, c.esperado);
}

TEST(ConversaoCTe, EsquemasVersoesERegistro)
{
    EXPECT_EQ(LayOutToSchema(LayCTeRecepcaoSinc), TSchemaCTe::schCTe);
    EXPECT_EQ(LayOutToSchema(LayCTeEventoAN), TSchemaCTe::schEventoCTe);
    EXPECT_EQ(LayOutToSchema(LayCTeRecepcaoGTVe), TSchemaCTe::schGTVe);
    // A layout outside the enumeration maps to the error schema instead of to a real one.
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOutCTe>(30)), TSchemaCTe::schErro);
    bool ok = false;
    EXPECT_EQ(DblToVersaoCTe(ok, 3.0), TVersaoCTe::ve300);
    EXPECT_TRUE(ok);
    // The flag is still true from the call before, so this also shows that a refusal clears it.
    // 3.1 is not rounded to 3.0 but falls back to ve200.
    EXPECT_EQ(DblToVersaoCTe(ok, 3.1), TVersaoCTe::ve200);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoCTeToDbl(TVersaoCTe::ve400), 4.0);
    EXPECT_EQ(VersaoCTeToDbl(static_cast<TVersaoCTe>(5)), 0.0);

    // registered once at start-up; a second registration changes nothing
    RegistrarEventosCTe();
    int vezes = 0;
    // Each matching entry adds 1, so registering twice without a check would give 2.
    for (const TStrToTpEventoDFe &r : StrToTpEventoDFeList())
        vezes += r.NomeDFe == QLatin1String("CTE");
    EXPECT_EQ(vezes, 1);
    ok = false;
    // The document name is given in lower case although the entry is registered as "CTE", so the
    // lookup must ignore case.
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110180"), QStringLiteral("cte")), teComprEntrega);
    EXPECT_TRUE(ok);
}

} // namespace
