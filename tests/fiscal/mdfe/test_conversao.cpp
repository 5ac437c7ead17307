// The MDF-e code tables: each converter pair over its rows, the special tables (services, schemas,
// versions, modal versions) and the event-code reader registered under "MDFe".

#include "fiscal/transport/mdfe/model/pmdfeconversaomdfe.h"

#include "support/imprime_qstring.h"

#include <gtest/gtest.h>

using namespace mdfe;

namespace {

// One row of a code table. The value is an int so that a single row type serves the different
// enums, which works because their enumerators convert to int by themselves. When ok is false,
// valor is the fallback the reader must return.
struct Caso {
    const char *texto;
    int valor;
    bool ok;
};

// Reads each code with `de`, compares value and flag, and writes accepted ones back with `para`. E
// is deduced from both functions, so a reader and a writer of different enums do not compile
// together.
template <class E>
void conferir(E (*de)(bool &, const QString &), QString (*para)(E), std::initializer_list<Caso> casos)
{
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // Starts at the opposite of what is expected, so a reader that never sets the flag fails.
        bool ok = !c.ok;
        EXPECT_EQ(int(de(ok, QString::fromUtf8(c.texto))), c.valor);
        EXPECT_EQ(ok, c.ok);
        // A refused code is not written back, since its fallback has a code of its own: "5" reads
        // as moRodoviario, which would come out as "1".
        if (c.ok) {
            // Letter case is ignored in the way back.
            EXPECT_EQ(para(E(c.valor)).toUpper(), QString::fromUtf8(c.texto).toUpper());
        }
    }
}

// Most tables get accepted codes and at least one refused code. An unknown code gives a fallback
// value and a false flag, so callers must look at the flag before using the value.
TEST(ConversaoMDFe, TabelasDeCodigos)
{
    // The empty text is refused here, unlike in the tables of optional fields further down.
    conferir(StrToModal, ModalToStr, {{"1", moRodoviario, true}, {"3", moAquaviario, true}, {"4", moFerroviario, true},
                                      {"5", moRodoviario, false}, {"", moRodoviario, false}});
    conferir(StrToTpEmitente, TpEmitenteToStr, {{"2", teTranspCargaPropria, true}, {"3", teTranspCTeGlobalizado, true},
                                                {"0", teTransportadora, false}});
    conferir(StrToTTransportador, TTransportadorToStr, {{"0", ttNenhum, true}, {"3", ttCTC, true}, {"4", ttNenhum, false}});
    conferir(StrToRspSeguroMDFe, RspSeguroMDFeToStr, {{"1", mdfe::rsEmitente, true}, {"2", mdfe::rsTomadorServico, true}, {"5", mdfe::rsEmitente, false}});
    conferir(StrToTCarga, TCargaToStr, {{"01", tcGranelSolido, true}, {"11", tcPerigosaCargaGeral, true}, {"12", tcGranelSolido, false}});
    conferir(StrToTIndPag, TIndPagToStr, {{"0", mdfe::ipVista, true}, {"1", mdfe::ipPrazo, true}, {"2", mdfe::ipVista, false}});
    conferir(StrToTComp, TCompToStr, {{"99", mdfe::tcOutros, true}, {"03", tcDespesas, true}, {"04", tcValePedagio, false}});
    // The codes have gaps: "05" is refused although "06" exists. Empty text is accepted as
    // tcNenhum, and the refused codes give the same value, told apart only by the flag.
    conferir(StrTocategCombVeic, categCombVeicToStr,
             {{"06", tcVeicCom4Eixos, true}, {"14", tcVeicComAcima10Eixos, true}, {"", tcNenhum, true},
              {"05", tcNenhum, false}, {"01", tcNenhum, false}});
    conferir(StrTotpValePed, tpValePedToStr, {{"", tvpNenhum, true}, {"03", tvpCartao, true}, {"04", tvpNenhum, false}});
    conferir(StrTotpAntecip, tpAntecipToStr, {{"", taNenhum, true}, {"2", taPermiteAnteciparComConfirmacao, true}});
    conferir(StrToindAltoDesemp, indAltoDesempToStr, {{"1", tiSim, true}, {"", tiNao, true}});
    // the empty codes: the writer leaves the optional element out
    EXPECT_EQ(tpValePedToStr(tvpNenhum), QString());
    EXPECT_EQ(tpAntecipToStr(taNenhum), QString());
    EXPECT_EQ(indAltoDesempToStr(tiNao), QString());
    // This is the text for display, not the code that goes into the XML.
    EXPECT_EQ(RspSeguroMDFeToStrText(mdfe::rsTomadorServico), QStringLiteral("TOMADOR SERVICO"));
}

// The service name is matched in any letter case, and each table has its own answer for input it
// does not know.
TEST(ConversaoMDFe, ServicosEsquemasEVersoes)
{
    bool ok = false;
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("mdferecepcao")), LayMDFeRecepcao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("MDFeConsultaProtocolo")), LayMDFeConsulta);
    EXPECT_TRUE(ok);
    // An unknown service still returns LayMDFeRecepcao, the same value as a real hit; only ok
    // tells them apart.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("NFeAutorizacao")), LayMDFeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToServico(LayMDFeEvento), QStringLiteral("RecepcaoEvento"));
    EXPECT_EQ(LayOutToSchema(LayMDFeRecepcaoSinc), schMDFe);
    EXPECT_EQ(LayOutToSchema(LayMDFeConsNaoEnc), schconsMDFeNaoEnc);
    // A layout outside the table gives schErro.
    EXPECT_EQ(LayOutToSchema(TLayOutMDFe(200)), schErro);
    EXPECT_EQ(SchemaMDFeToStr(schErro), QStringLiteral("Erro"));
    EXPECT_EQ(SchemaMDFeToStr(schevCancMDFe), QStringLiteral("evCancMDFe"));
    EXPECT_EQ(SchemaMDFeToStr(schmdfeModalRodoviario), QStringLiteral("mdfeModalRodoviario"));
    EXPECT_EQ(SchemaMDFeToStr(schevAlteracaoPagtoServMDFe), QStringLiteral("evAlteracaoPagtoServMDFe"));
    EXPECT_EQ(DblToVersaoMDFe(ok, 3), ve300);
    EXPECT_TRUE(ok);
    // Version 2 is not known: the result falls to ve100 with ok false.
    EXPECT_EQ(DblToVersaoMDFe(ok, 2), ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(VersaoMDFeToDbl(ve300), 3.0);
    EXPECT_EQ(GetVersaoModalMDFe(ve300, moFerroviario), QStringLiteral("3.00"));
    EXPECT_EQ(GetVersaoModalMDFe(ve100, moAereo), QStringLiteral("1.00"));
    // An unknown modal has no version, so the text is empty.
    EXPECT_EQ(GetVersaoModalMDFe(ve300, TModalMDFe(9)), QString());
}

// Each code goes through the MDF-e reader and through the shared one, and both must agree on type
// and flag. The last two rows give the same type, teNaoMapeado: "-99999" is its own code and is
// accepted, while 210200 is simply not in the MDF-e table.
TEST(ConversaoMDFe, EventosPeloRegistroDoMDFe)
{
    const struct {
        const char *codigo;
        TpcnTpEvento tipo;
        bool ok;
    } casos[] = {{"110112", teEncerramento, true}, {"110111", teCancelamento, true}, {"110114", teInclusaoCondutor, true},
                 {"310112", teEncerramentoFisco, true}, {"510620", teRegistroPassagemBRId, true},
                 {"110118", teAlteracaoPagtoServMDFe, true}, {"-99999", teNaoMapeado, true},
                 {"210200", teNaoMapeado, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        bool ok = !c.ok;
        EXPECT_EQ(StrToTpEventoMDFe(ok, QString::fromLatin1(c.codigo)), c.tipo);
        EXPECT_EQ(ok, c.ok);
        // the shared reader finds the MDF-e table by its kind, in any letter case
        bool ok2 = !c.ok;
        EXPECT_EQ(StrToTpEventoDFe(ok2, QString::fromLatin1(c.codigo), QStringLiteral("mdfe")), c.tipo);
        EXPECT_EQ(ok2, c.ok);
    }
    // a second registration changes nothing
    RegistrarEventosMDFe();
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110112"), QStringLiteral("MDFe")), teEncerramento);
}

} // namespace
