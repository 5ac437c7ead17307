// Event types: the code and short name of every member, and the registry of the event-code readers
// of each document kind.

#include "fiscal/framework/pcnconversao.h"

#include "codetable_casos.h"

#include <gtest/gtest.h>

namespace {

// One expected row per member of TpcnTpEvento. The rows are indexed by the member's ordinal, so a
// new member needs its row at the matching position, not just anywhere in the table.
struct CasoEvento {
    TpcnTpEvento valor;
    // Kept as text because leading zeros and the sign count: "000000" and "-99999" are compared
    // character by character.
    const char* codigo;
    // An empty name is an expectation too: TpEventoToDescStr must give an empty text for that
    // member, as for teComprEntrega.
    const char* nome;
};

// Every member in declaration order.
const CasoEvento kEventos[] = {
    {teNaoMapeado, "-99999", "NaoMapeado"},
    {teCCe, "110110", "CCe"},
    {teCancelamento, "110111", "Cancelamento"},
    {teManifDestConfirmacao, "210200", "ManifDestConfirmacao"},
    {teManifDestCiencia, "210210", "ManifDestCiencia"},
    {teManifDestDesconhecimento, "210220", "ManifDestDesconhecimento"},
    {teManifDestOperNaoRealizada, "210240", "ManifDestOperNaoRealizada"},
    {teEncerramento, "110112", "Encerramento"},
    {teEPEC, "110113", "EPEC"},
    {teInclusaoCondutor, "110114", "InclusaoCondutor"},
    {teMultiModal, "110160", "MultiModal"},
    {teRegistroPassagem, "310620", "RegistroPassagem"},
    {teRegistroPassagemBRId, "510620", "RegistroPassagemBRId"},
    {teEPECNFe, "110140", "EPECNFe"},
    {teRegistroCTe, "610600", "RegistroCTe"},
    {teRegistroPassagemNFeCancelado, "610501", "RegistroPassagemNFeCancelado"},
    {teRegistroPassagemNFeRFID, "610550", "RegistroPassagemNFeRFID"},
    {teCTeCancelado, "610601", "CTeCancelado"},
    {teMDFeCancelado, "610611", "MDFeCancelado"},
    {teVistoriaSuframa, "990900", "VistoriaSuframa"},
    {tePedProrrog1, "111500", "PedProrrog1"},
    {tePedProrrog2, "111501", "PedProrrog2"},
    {teCanPedProrrog1, "111502", "CanPedProrrog1"},
    {teCanPedProrrog2, "111503", "CanPedProrrog2"},
    {teEventoFiscoPP1, "411500", "EventoFiscoPP1"},
    {teEventoFiscoPP2, "411501", "EventoFiscoPP2"},
    {teEventoFiscoCPP1, "411502", "EventoFiscoCPP1"},
    {teEventoFiscoCPP2, "411503", "EventoFiscoCPP2"},
    {teRegistroPassagemNFe, "610500", "RegistroPassagemNFe"},
    {teConfInternalizacao, "990910", "ConfInternalizacao"},
    {teCTeAutorizado, "000000", "CTeAutorizado"},
    {teMDFeAutorizado, "610610", "MDFeAutorizado"},
    {tePrestDesacordo, "610110", "PrestDesacordo"},
    {teGTV, "110170", "GTV"},
    {teMDFeAutorizado2, "310610", "MDFeAutorizado2"},
    {teNaoEmbarque, "110115", "NaoEmbarque"},
    {teMDFeCancelado2, "310611", "MDFeCancelado2"},
    {teMDFeAutorizadoComCTe, "610614", "MDFeAutorizadoComCTe"},
    {teRegPasNfeProMDFe, "610510", "RegPasNfeProMDFe"},
    {teRegPasNfeProMDFeCte, "610514", "RegPasNfeProMDFeCte"},
    {teRegPasAutMDFeComCte, "610554", "RegPasAutMDFeComCte"},
    {teCancelamentoMDFeAutComCTe, "610615", "CancelamentoMDFeAutComCTe"},
    {teAverbacaoExportacao, "790700", "AverbacaoExportacao"},
    {teAutCteComplementar, "240130", "AutCteComplementar"},
    {teCancCteComplementar, "240131", "CancCteComplementar"},
    {teCTeSubstituicao, "240140", "CTeSubstituicao"},
    {teCTeAnulacao, "240150", "CTeAnulacao"},
    {teLiberacaoEPEC, "240160", "LiberacaoEPEC"},
    {teLiberacaoPrazoCanc, "240170", "LiberacaoPrazoCanc"},
    {teAutorizadoRedespacho, "440130", "AutorizadoRedespacho"},
    {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
    {teAutorizadoSubcontratacao, "440150", "AutorizadoSubcontratacao"},
    {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
    {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
    {teAlteracaoPoltrona, "110116", "AlteracaoPoltrona"},
    {teComprEntrega, "110180", ""},
    {teCancComprEntrega, "110181", ""},
    {teInclusaoDFe, "110115", ""},
    {teAutorizadoSubstituicao, "240140", ""},
    {teAutorizadoAjuste, "240150", ""},
    {teLiberacaoPrazoCancelado, "240170", ""},
    {tePagamentoOperacao, "110116", ""},
    {teExcessoBagagem, "110117", "ExcessoBagagem"},
    {teEncerramentoFisco, "310112", "EncerramentoFisco"},
    {teComprEntregaNFe, "110130", "ComprEntregaNFe"},
    {teCancComprEntregaNFe, "110131", "CancComprEntregaNFe"},
    {teAtorInteressadoNFe, "110150", "AtorInteressadoNFe"},
    {teComprEntregaCTe, "610130", "ComprEntregaCTe"},
    {teCancComprEntregaCTe, "610131", "CancComprEntregaCTe"},
    {teConfirmaServMDFe, "110117", ""},
    {teAlteracaoPagtoServMDFe, "110118", ""},
    {teCancPrestDesacordo, "610111", "CancPrestDesacordo"},
    {teInsucessoEntregaCTe, "110190", "InsucessoEntregaCTe"},
    {teCancInsucessoEntregaCTe, "110191", "CancInsucessoEntregaCTe"},
};

// Walks the ordinals from 0 to kTpcnTpEventoCount - 1 and compares both conversions with the row
// at the same index, so a member left out of either side shows up.
TEST(TpEvento, CodeAndShortNameOfEveryMember)
{
    // Fatal on purpose: the loop below indexes kEventos up to kTpcnTpEventoCount, and a shorter
    // table would be read past its end.
    ASSERT_EQ(std::size(kEventos), std::size_t(kTpcnTpEventoCount));
    for (int i = 0; i < kTpcnTpEventoCount; ++i) {
        const CasoEvento& c = kEventos[i];
        // Ties row to ordinal: row 0 must be teNaoMapeado, row 1 teCCe, and so on. A member
        // inserted in the middle of the enum stops the test at the first shifted row instead of
        // failing on each row after it.
        ASSERT_EQ(static_cast<int>(c.valor), i);
        EXPECT_EQ(TpEventoToStr(c.valor), QString(c.codigo)) << i;
        EXPECT_EQ(TpEventoToDescStr(c.valor), QString(c.nome)) << i;
    }
}

TEST(TpEvento, EdgeCases)
{
    EXPECT_EQ(TpEventoToStr(teCCe), QString("110110"));
    EXPECT_EQ(TpEventoToStr(teEPEC), QString("110113"));
    EXPECT_EQ(TpEventoToStr(teEPECNFe), QString("110140"));
    EXPECT_EQ(TpEventoToStr(teNaoMapeado), QString("-99999"));
    EXPECT_EQ(TpEventoToStr(teCTeAutorizado), QString("000000"));
    // Two different members write 110112 here and in the next check, so the code alone does not
    // tell which of them it came from; their short names do differ.
    EXPECT_EQ(TpEventoToStr(teEncerramento), QString("110112"));
    EXPECT_EQ(TpEventoToStr(teCancSubst), QString("110112"));
    EXPECT_EQ(TpEventoToDescStr(teCancelamento), QString("Cancelamento"));
    EXPECT_EQ(TpEventoToDescStr(teCancSubst), QString("CancelamentoPorSubstituicao"));
    EXPECT_EQ(TpEventoToDescStr(teautorizadoRedespIntermed), QString("AutorizadoRedespIntermed"));
    EXPECT_EQ(TpEventoToDescStr(teautorizadoServMultimodal), QString("AutorizadoServMultimodal"));
    EXPECT_TRUE(TpEventoToDescStr(teComprEntrega).isEmpty());
    // The ordinal one past the last member stands for a value outside the enum's list; it must
    // give an empty text, not a neighbour's code.
    EXPECT_TRUE(TpEventoToStr(static_cast<TpcnTpEvento>(kTpcnTpEventoCount)).isEmpty());
}

TEST(TpEvento, SharedCodes)
{
    // Each pair holds two members with different ordinals but the same code, for example
    // teNaoEmbarque and teInclusaoDFe, both 110115.
    const std::pair<TpcnTpEvento, TpcnTpEvento> pares[] = {
        {teEncerramento, teCancSubst},           {teNaoEmbarque, teInclusaoDFe},
        {teAlteracaoPoltrona, tePagamentoOperacao}, {teExcessoBagagem, teConfirmaServMDFe},
        {teCTeSubstituicao, teAutorizadoSubstituicao}, {teCTeAnulacao, teAutorizadoAjuste},
        {teLiberacaoPrazoCanc, teLiberacaoPrazoCancelado},
    };
    for (auto [a, b] : pares)
        EXPECT_EQ(TpEventoToStr(a), TpEventoToStr(b)) << int(a) << " " << int(b);
    // No other member shares a code.
    int compartilhados = 0;
    // Starting j at i + 1 compares each unordered pair once and never a member with itself. Each
    // equal pair adds 1, so a code held by three members would add 3.
    for (int i = 0; i < kTpcnTpEventoCount; ++i)
        for (int j = i + 1; j < kTpcnTpEventoCount; ++j)
            compartilhados += TpEventoToStr(TpcnTpEvento(i)) == TpEventoToStr(TpcnTpEvento(j));
    // Equals the number of rows in pares. Since those pairs are already shown to match, a total of
    // 7 leaves no room for another one; a newly shared code must change both the list and this
    // number.
    EXPECT_EQ(compartilhados, 7);
}

// Readers of made-up document kinds; the registry is process-wide, so every test uses its own kinds.
TpcnTpEvento leitorA(bool& ok, const QString& s)
{
    // Accepts exactly "1", which lets the tests see both a recognised and a refused code through
    // the same reader.
    ok = s == u"1";
    return ok ? teCCe : teNaoMapeado;
}

// Accepts any text and gives a value leitorA never returns, so the result of a lookup reveals
// which of the two readers was called.
TpcnTpEvento leitorB(bool& ok, const QString& s)
{
    ok = true;
    return teCancelamento;
}

// Counts the registry entries whose stored name equals nome exactly, letter case included. A
// result of 1 shows the kind is present without a duplicate, and 0 that this spelling is not
// stored.
int entradasDe(const QString& nome)
{
    int n = 0;
    for (const TStrToTpEventoDFe& e : StrToTpEventoDFeList())
        n += e.NomeDFe == nome;
    return n;
}

TEST(RegistroEventos, KindNameIsStoredAndComparedInUpperCase)
{
    // Registered in mixed case, while the checks below find only the upper-case spelling in the
    // list.
    RegisterStrToTpEventoDFe(leitorA, "TesteCaixa");
    EXPECT_EQ(entradasDe("TESTECAIXA"), 1);
    EXPECT_EQ(entradasDe("TesteCaixa"), 0);
    for (const char* tipo : {"testecaixa", "TesteCaixa", "TESTECAIXA"}) {
        bool ok = false;
        EXPECT_EQ(StrToTpEventoDFe(ok, "1", tipo), teCCe) << tipo;
        EXPECT_TRUE(ok) << tipo;
        // ok is still true from the accepted "1", so finding it false afterwards proves that this
        // call wrote it.
        EXPECT_EQ(StrToTpEventoDFe(ok, "2", tipo), teNaoMapeado) << tipo;
        EXPECT_FALSE(ok) << tipo;
    }
}

TEST(RegistroEventos, FirstRegistrationOfAKindStays)
{
    RegisterStrToTpEventoDFe(leitorA, "TestePrimeiro");
    // Differs from the first name only in letter case, so it counts as the same kind and adds no
    // entry.
    RegisterStrToTpEventoDFe(leitorB, "TESTEPRIMEIRO");
    RegisterStrToTpEventoDFe(leitorB, "testeprimeiro");
    EXPECT_EQ(entradasDe("TESTEPRIMEIRO"), 1);
    bool ok = false;
    // Both readers accept "1", so ok cannot tell them apart; teCCe shows that leitorA answered,
    // where leitorB would have given teCancelamento.
    EXPECT_EQ(StrToTpEventoDFe(ok, "1", "TestePrimeiro"), teCCe);
    EXPECT_TRUE(ok);
}

TEST(RegistroEventos, EntriesKeepRegistrationOrder)
{
    // The list may already hold entries from other tests, so positions are taken relative to its
    // size at this point. Both names must be new to the process, or the list would not grow by
    // two.
    const qsizetype antes = StrToTpEventoDFeList().size();
    RegisterStrToTpEventoDFe(leitorB, "TesteOrdem1");
    RegisterStrToTpEventoDFe(leitorA, "TesteOrdem2");
    const QList<TStrToTpEventoDFe> lista = StrToTpEventoDFeList();
    // Fatal because the checks below index lista at antes and antes + 1.
    ASSERT_EQ(lista.size(), antes + 2);
    EXPECT_EQ(lista[antes].NomeDFe, QString("TESTEORDEM1"));
    EXPECT_EQ(lista[antes].StrToTpEventoMethod, &leitorB);
    EXPECT_EQ(lista[antes + 1].NomeDFe, QString("TESTEORDEM2"));
    EXPECT_EQ(lista[antes + 1].StrToTpEventoMethod, &leitorA);
}

TEST(RegistroEventos, UnregisteredKindGivesNaoMapeado)
{
    // Starts true so that the final check proves the failed lookup clears it.
    bool ok = true;
    // 110111 is the code of teCancelamento, so the refusal comes from the unknown kind and not
    // from the code.
    EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "NinguemRegistrou"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

} // namespace
