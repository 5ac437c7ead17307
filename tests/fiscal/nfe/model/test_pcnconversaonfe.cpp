// NF-e / NFC-e code tables: every pair row by row, versions and models, layouts and schemas, the NF-e
// event codes and their registration, and the printed texts of the DANFE.

#include "fiscal/nfe/model/pcnconversaonfe.h"

#include "fiscal/framework/tables/codetable_casos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Ordinals are stored: first and last member of every enumeration, in declaration order.
static_assert(LayNfeRecepcao == 0 && LayNFCeEPEC == 16); // TLayOut
// The last ordinal is the number of members minus one, so a member put in the middle breaks the
// build instead of shifting stored values. The schema tests below also loop up to this last
// member.
static_assert(schErro == 0 && schAtorInteressadoNFe == 30); // TSchemaNFe
static_assert(fnNormal == 0 && fnDevolucao == 3); // TpcnFinalidadeNFe
static_assert(veqr000 == 0 && veqr200 == 2); // TpcnVersaoQrCode
static_assert(moNFe == 0 && moNFCe == 1); // TpcnModeloDF
static_assert(ve200 == 0 && ve400 == 3); // TpcnVersaoDF
// Ordinals are not the official codes: toOutros is 3 here but its code is "0", as the table
// further down shows.
static_assert(toVendaConcessionaria == 0 && toOutros == 3); // TpcnTipoOperacao
static_assert(cvAcabado == 0 && cvSemiAcabado == 2); // TpcnCondicaoVeiculo
static_assert(taUsoPermitido == 0 && taUsoRestrito == 1); // TpcnTipoArma
static_assert(ieRelevante == 0 && ieNenhum == 2); // TpcnIndEscala
// Another case where the two differ: ordinal 5 is written as code "9".
static_assert(mfContaEmitente == 0 && mfSemFrete == 5); // TpcnModalidadeFrete
static_assert(taNaoPermite == 0 && taPermite == 1); // TAutorizacao
static_assert(iiSemOperacao == 0 && iiOperacaoComIntermediador == 2); // TindIntermed
static_assert(taNenhum == 0 && taAutorizacaoEspecifica == 3); // TtpAto
static_assert(iiNacional == 0 && iiImportado == 1); // TindImport
static_assert(motTranspColetivo == 0 && motOutros == 1); // TmotRedAdRem
static_assert(stIdle == 0 && stEnvioWebService == 16); // TStatusVIRaNFe
static_assert(eipNunca == 0 && eipQuadro == 2); // TpcnInformacoesDePagamento

// Must run before anything registers the NF-e reader explicitly: the unit registers it by itself.
TEST(RegistroEventosNFe, RegisteredAtStartUp)
{
    // Counts the entries rather than stopping at the first, since a duplicate registration would
    // be an error too. gtest runs the tests in the order they are defined, which keeps this one
    // ahead of the explicit registrations; a shuffled run loses that.
    int entradas = 0;
    for (const TStrToTpEventoDFe& e : StrToTpEventoDFeList()) {
        if (e.NomeDFe == u"NFE") {
            ++entradas;
            // Compares the function itself, so a different reader under the same name would not
            // pass.
            EXPECT_EQ(e.StrToTpEventoMethod, &StrToTpEventoNFe);
        }
    }
    EXPECT_EQ(entradas, 1);
}

TEST(CodeTablesNFe, FinNFe)
{
    // The helper takes both conversions, the member given for unknown codes and the complete list
    // of pairs. EdgeCases checks that fallback directly: "5" gives fnNormal with ok false.
    verificarTabela<TpcnFinalidadeNFe>(FinNFeToStr, StrToFinNFe, fnNormal, {
        {fnNormal, "1"},
        {fnComplementar, "2"},
        {fnAjuste, "3"},
        {fnDevolucao, "4"},
    });
}

TEST(CodeTablesNFe, ModeloDF)
{
    verificarTabela<TpcnModeloDF>(ModeloDFToStr, StrToModeloDF, moNFe, {
        {moNFe, "55"},
        {moNFCe, "65"},
    });
}

TEST(CodeTablesNFe, tpOP)
{
    // The codes do not follow the ordinals: the fourth member has code "0".
    verificarTabela<TpcnTipoOperacao>(tpOPToStr, StrTotpOP, toVendaConcessionaria, {
        {toVendaConcessionaria, "1"},
        {toFaturamentoDireto, "2"},
        {toVendaDireta, "3"},
        {toOutros, "0"},
    });
}

TEST(CodeTablesNFe, condVeic)
{
    verificarTabela<TpcnCondicaoVeiculo>(condVeicToStr, StrTocondVeic, cvAcabado, {
        {cvAcabado, "1"},
        {cvInacabado, "2"},
        {cvSemiAcabado, "3"},
    });
}

TEST(CodeTablesNFe, tpArma)
{
    verificarTabela<TpcnTipoArma>(tpArmaToStr, StrTotpArma, taUsoPermitido, {
        {taUsoPermitido, "0"},
        {taUsoRestrito, "1"},
    });
}

TEST(CodeTablesNFe, IndEscala)
{
    // The empty text is a proper code here, for ieNenhum, and not an unknown value; the fallback
    // for unknown text is ieRelevante.
    verificarTabela<TpcnIndEscala>(IndEscalaToStr, StrToIndEscala, ieRelevante, {
        {ieRelevante, "S"},
        {ieNaoRelevante, "N"},
        {ieNenhum, ""},
    });
}

TEST(CodeTablesNFe, modFrete)
{
    // The codes jump from 4 to 9, so a conversion by ordinal would write "5" for mfSemFrete.
    verificarTabela<TpcnModalidadeFrete>(modFreteToStr, StrTomodFrete, mfContaEmitente, {
        {mfContaEmitente, "0"},
        {mfContaDestinatario, "1"},
        {mfContaTerceiros, "2"},
        {mfProprioRemetente, "3"},
        {mfProprioDestinatario, "4"},
        {mfSemFrete, "9"},
    });
}

TEST(CodeTablesNFe, Autorizacao)
{
    verificarTabela<TAutorizacao>(AutorizacaoToStr, StrToAutorizacao, taNaoPermite, {
        {taNaoPermite, "0"},
        {taPermite, "1"},
    });
}

TEST(CodeTablesNFe, IndIntermed)
{
    // The first member has the empty code, so each code is one less than its ordinal: "0" belongs
    // to ordinal 1 and "1" to ordinal 2.
    verificarTabela<TindIntermed>(IndIntermedToStr, StrToIndIntermed, iiSemOperacao, {
        {iiSemOperacao, ""},
        {iiOperacaoSemIntermediador, "0"},
        {iiOperacaoComIntermediador, "1"},
    });
}

TEST(CodeTablesNFe, tpAto)
{
    // Codes of two digits, where the leading zero of "08" is part of the text.
    verificarTabela<TtpAto>(tpAtoToStr, StrTotpAto, taNenhum, {
        {taNenhum, ""},
        {taTermoAcordo, "08"},
        {taRegimeEspecial, "10"},
        {taAutorizacaoEspecifica, "12"},
    });
}

TEST(CodeTablesNFe, indImport)
{
    verificarTabela<TindImport>(indImportToStr, StrToindImport, iiNacional, {
        {iiNacional, "0"},
        {iiImportado, "1"},
    });
}

TEST(CodeTablesNFe, motRedAdRem)
{
    verificarTabela<TmotRedAdRem>(motRedAdRemToStr, StrTomotRedAdRem, motTranspColetivo, {
        {motTranspColetivo, "1"},
        {motOutros, "9"},
    });
}

// These two are checked in the direction of the text only. The second decimal counts: ve310 is
// "3.10", not "3.1".
TEST(CodeTablesNFe, OneWayCodes)
{
    EXPECT_EQ(VersaoQrCodeToStr(veqr000), QString("0"));
    EXPECT_EQ(VersaoQrCodeToStr(veqr100), QString("1"));
    EXPECT_EQ(VersaoQrCodeToStr(veqr200), QString("2"));
    EXPECT_EQ(VersaoDFToStr(ve200), QString("2.00"));
    EXPECT_EQ(VersaoDFToStr(ve300), QString("3.00"));
    EXPECT_EQ(VersaoDFToStr(ve310), QString("3.10"));
    EXPECT_EQ(VersaoDFToStr(ve400), QString("4.00"));
}

TEST(CodeTablesNFe, EdgeCases)
{
    // Starts as true so that the first call has to clear it; the next one, with an empty but
    // legitimate code, has to set it again.
    bool ok = true;
    EXPECT_EQ(StrToFinNFe(ok, "5"), fnNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToIndEscala(ok, ""), ieNenhum);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(IndEscalaToStr(ieNenhum).isEmpty());
    EXPECT_TRUE(IndIntermedToStr(iiSemOperacao).isEmpty());
    EXPECT_TRUE(tpAtoToStr(taNenhum).isEmpty());
    EXPECT_EQ(ModeloDFToStr(moNFCe), QString("65"));
}

// ---------------------------------------------------------------------------------------------------
// Versions and models.

TEST(Versoes, ToNumber)
{
    EXPECT_EQ(VersaoQrCodeToDbl(veqr000), 0);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr100), 1);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr200), 2);
    // A value past the last member gives 0, the same number as veqr000.
    EXPECT_EQ(VersaoQrCodeToDbl(static_cast<TpcnVersaoQrCode>(3)), 0);
    EXPECT_EQ(VersaoDFToDbl(ve200), 2.00);
    EXPECT_EQ(VersaoDFToDbl(ve300), 3.00);
    EXPECT_EQ(VersaoDFToDbl(ve310), 3.1);
    EXPECT_EQ(VersaoDFToDbl(ve400), 4.00);
}

TEST(Versoes, FromNumber)
{
    // The boundaries, each belonging to the version it starts: below 3 is ve200, from 3 ve300,
    // from 3.1 ve310, from 4 ve400. nextafter(3.1, 0.0) is the closest double under 3.1 and must
    // still be ve300. NaN compares false with everything and ends in ve200; infinity ends in
    // ve400.
    const std::pair<double, TpcnVersaoDF> casos[] = {
        {0, ve200},     {-1, ve200},   {1.1, ve200},  {2.00, ve200},  {2.99, ve200},
        {3.00, ve300},  {3.05, ve300}, {std::nextafter(3.1, 0.0), ve300},
        {3.10, ve310},  {3.1, ve310},  {3.99, ve310},
        {4.00, ve400},  {4.01, ve400}, {10, ve400},
        {std::numeric_limits<double>::quiet_NaN(), ve200},
        {std::numeric_limits<double>::infinity(), ve400},
    };
    for (auto [numero, versao] : casos) {
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, numero), versao) << numero;
        // ok is true for all these inputs, even negative ones and NaN, so it cannot be used to
        // detect a version number that does not exist.
        EXPECT_TRUE(ok) << numero;
    }
    // The way back must return the same version. For ve310 this needs both functions to use the
    // same double for 3.1, since it has no exact binary form.
    for (TpcnVersaoDF v : {ve200, ve300, ve310, ve400}) {
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(v)), v);
    }
}

TEST(Modelos, Prefixo)
{
    EXPECT_EQ(ModeloDFToPrefixo(moNFe), QString("NFe"));
    EXPECT_EQ(ModeloDFToPrefixo(moNFCe), QString("NFCe"));
    // An unknown model falls back to the NF-e prefix rather than to an empty one.
    EXPECT_EQ(ModeloDFToPrefixo(static_cast<TpcnModeloDF>(7)), QString("NFe"));
}

// ---------------------------------------------------------------------------------------------------
// Layouts and schemas.

struct CasoLayOut {
    // One row per layout: the service name it must give and the schema that validates its message.
    TLayOut layout;
    const char* servico;
    TSchemaNFe schema;
};

// Schemas repeat as well as services: reception and authorisation both use schNfe, and the three
// event layouts share schenvEvento.
const CasoLayOut kLayOuts[] = {
    {LayNfeRecepcao, "NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, "NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, "NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, "NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, "NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, "NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, "NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, "RecepcaoEvento", schenvEvento},
    {LayNFeEvento, "RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, "RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, "NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, "NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, "NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, "NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, "AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, "NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, "EventoEPEC", scheventoEPEC},
};

TEST(LayOuts, ServiceAndSchemaOfEveryLayout)
{
    // The row count must match the number of layouts, so a new member without a row here fails at
    // once.
    ASSERT_EQ(std::size(kLayOuts), std::size_t(LayNFCeEPEC + 1));
    for (const CasoLayOut& c : kLayOuts) {
        // Adds the service name to the failure messages of this turn of the loop.
        SCOPED_TRACE(c.servico);
        EXPECT_EQ(LayOutToServico(c.layout), QString(c.servico));
        EXPECT_EQ(LayOutToSchema(c.layout), c.schema);
        // The three event layouts share their service name: read back it gives the last of them.
        const bool compartilhado = c.layout == LayNFeCCe || c.layout == LayNFeEvento;
        bool ok = false;
        // For the two earlier event layouts the way back gives LayNFeEventoAN, so the layout
        // cannot be recovered from the service name alone.
        EXPECT_EQ(ServicoToLayOut(ok, c.servico), compartilhado ? LayNFeEventoAN : c.layout);
        EXPECT_TRUE(ok);
    }
}

TEST(LayOuts, EdgeCases)
{
    bool ok = false;
    EXPECT_EQ(ServicoToLayOut(ok, "RecepcaoEvento"), LayNFeEventoAN);
    EXPECT_TRUE(ok);
    // Upper and lower case are treated alike, but the name must be whole: a shortened one and one
    // with a leading space fail below.
    EXPECT_EQ(ServicoToLayOut(ok, "nfestatusservico"), LayNfeStatusServico);
    EXPECT_TRUE(ok);
    // The value returned on failure is a real layout, LayNfeRecepcao, so the caller has to look at
    // ok before using it.
    EXPECT_EQ(ServicoToLayOut(ok, "NfeStatus"), LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ServicoToLayOut(ok, " NfeStatusServico"), LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToSchema(LayNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutToSchema(LayNfeAutorizacao), schNfe);
    // One past the last layout: the schema is schErro and the service name is empty.
    EXPECT_EQ(LayOutToSchema(static_cast<TLayOut>(LayNFCeEPEC + 1)), schErro);
    EXPECT_TRUE(LayOutToServico(static_cast<TLayOut>(LayNFCeEPEC + 1)).isEmpty());
}

TEST(Schemas, BaseNameOfEveryMember)
{
    // Indexed by ordinal, so the order must be that of the enumeration. Only the number of names
    // is checked while compiling; a swapped pair shows up in the loop.
    const char* nomes[] = {
        "Erro", "Nfe", "cancNFe", "InutNFe", "EnvCCe", "EnvEventoCancNFe", "EnvConfRecebto", "EnvEPEC",
        "consReciNFe", "consSitNFe", "consStatServ", "consCad", "envEvento", "consNFeDest", "downloadNFe",
        "retEnviNFe", "admCscNFCe", "distDFeInt", "eventoEPEC", "CancSubst", "PedProrrog1", "PedProrrog2",
        "CanPedProrrog1", "CanPedProrrog2", "ManifDestConfirmacao", "ManifDestCiencia",
        "ManifDestDesconhecimento", "ManifDestOperNaoRealizada", "CompEntrega", "CancCompEntrega",
        "AtorInteressadoNFe",
    };
    static_assert(std::size(nomes) == schAtorInteressadoNFe + 1);
    for (int i = 0; i <= schAtorInteressadoNFe; ++i)
        EXPECT_EQ(SchemaNFeToStr(static_cast<TSchemaNFe>(i)), QString(nomes[i])) << i;
    EXPECT_EQ(SchemaNFeToStr(schconsStatServ), QString("consStatServ"));
}

TEST(Schemas, EventSchemaNames)
{
    // The file name of an event schema is "e" and the code of the event: the correction letter,
    // 110110, gives e110110.
    const std::pair<TSchemaNFe, const char*> eventos[] = {
        {schEnvCCe, "e110110"},      {schcancNFe, "e110111"},         {schCancSubst, "e110112"},
        {schEnvEPEC, "e110140"},     {schPedProrrog1, "e111500"},     {schPedProrrog2, "e111501"},
        {schCanPedProrrog1, "e111502"}, {schCanPedProrrog2, "e111503"},
        {schManifDestConfirmacao, "e210200"}, {schManifDestCiencia, "e210210"},
        {schManifDestDesconhecimento, "e210220"}, {schManifDestOperNaoRealizada, "e210240"},
        {schCompEntrega, "e110130"}, {schCancCompEntrega, "e110131"}, {schAtorInteressadoNFe, "e110150"},
    };
    int comNome = 0;
    for (auto [schema, nome] : eventos)
        EXPECT_EQ(SchemaEventoToStr(schema), QString(nome)) << int(schema);
    // Goes through the whole enumeration and counts the names that are not empty. With the 15
    // pairs above already verified, a total of 15 proves that no other member has one.
    for (int i = 0; i <= schAtorInteressadoNFe; ++i)
        comNome += !SchemaEventoToStr(static_cast<TSchemaNFe>(i)).isEmpty();
    EXPECT_EQ(comNome, 15);
    EXPECT_TRUE(SchemaEventoToStr(schconsStatServ).isEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Event codes.

TEST(EventosNFe, EveryCodeOfTheTable)
{
    // Unlike the tables above, unknown text has a member of its own, teNaoMapeado, which is
    // written as "-99999". The table also lists events of the CT-e and MDF-e; similar names have
    // separate codes, such as 110180, 110130 and 610130 for the proofs of delivery.
    verificarTabela<TpcnTpEvento>(TpEventoToStr, StrToTpEventoNFe, teNaoMapeado, {
        {teNaoMapeado, "-99999"},
        {teCCe, "110110"},
        {teCancelamento, "110111"},
        {teCancSubst, "110112"},
        {teEPECNFe, "110140"},
        {tePedProrrog1, "111500"},
        {tePedProrrog2, "111501"},
        {teCanPedProrrog1, "111502"},
        {teCanPedProrrog2, "111503"},
        {teManifDestConfirmacao, "210200"},
        {teManifDestCiencia, "210210"},
        {teManifDestDesconhecimento, "210220"},
        {teManifDestOperNaoRealizada, "210240"},
        {teRegistroCTe, "610600"},
        {teMDFeAutorizadoComCTe, "610614"},
        {teAverbacaoExportacao, "790700"},
        {teVistoriaSuframa, "990900"},
        {teConfInternalizacao, "990910"},
        {teComprEntrega, "110180"},
        {teRegPasAutMDFeComCte, "610554"},
        {teRegPasNfeProMDFe, "610510"},
        {teCancelamentoMDFeAutComCTe, "610615"},
        {teMDFeAutorizado, "610610"},
        {teComprEntregaNFe, "110130"},
        {teCancComprEntregaNFe, "110131"},
        {teAtorInteressadoNFe, "110150"},
        {teComprEntregaCTe, "610130"},
        {teCancComprEntregaCTe, "610131"},
        {teCTeCancelado, "610601"},
    });
}

TEST(EventosNFe, EdgeCases)
{
    bool ok = false;
    EXPECT_EQ(StrToTpEventoNFe(ok, "110111"), teCancelamento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTpEventoNFe(ok, "110112"), teCancSubst);
    EXPECT_TRUE(ok);
    // 110113 comes right after two valid codes and is in no row, so the match must be exact and
    // not by range or prefix.
    EXPECT_EQ(StrToTpEventoNFe(ok, "110113"), teNaoMapeado);
    EXPECT_FALSE(ok);
}

// Reads through the registry shared by the document types, where the kind selects the reader. Its
// case does not matter, and a code unknown to that reader still comes back as teNaoMapeado with ok
// false.
TEST(RegistroEventosNFe, ReadsNFeCodesByKind)
{
    RegistrarConversaoNFe();
    for (const char* tipo : {"nfe", "NFe", "NFE"}) {
        bool ok = false;
        EXPECT_EQ(StrToTpEventoDFe(ok, "110111", tipo), teCancelamento) << tipo;
        EXPECT_TRUE(ok) << tipo;
        EXPECT_EQ(StrToTpEventoDFe(ok, "999999", tipo), teNaoMapeado) << tipo;
        EXPECT_FALSE(ok) << tipo;
    }
}

// Accepts any text as teCCe, so a single call to it instead of the real reader changes the result
// and is noticed.
TpcnTpEvento outroLeitor(bool& ok, const QString&)
{
    ok = true;
    return teCCe;
}

TEST(RegistroEventosNFe, SecondReaderUnderTheSameKindIsIgnored)
{
    // The real reader goes in first, since the first one registered under a kind is the one kept.
    // The repeated call two lines down must not add an entry either.
    RegistrarConversaoNFe();
    RegisterStrToTpEventoDFe(outroLeitor, "NFE");
    RegistrarConversaoNFe();
    int entradas = 0;
    for (const TStrToTpEventoDFe& e : StrToTpEventoDFeList())
        entradas += e.NomeDFe == u"NFE";
    EXPECT_EQ(entradas, 1);
    bool ok = false;
    // If the second reader had taken over, this would give teCCe.
    EXPECT_EQ(StrToTpEventoDFe(ok, "110111", "NFe"), teCancelamento);
    EXPECT_TRUE(ok);
}

// ---------------------------------------------------------------------------------------------------
// Printed texts of the DANFE.

TEST(TextosDanfe, VehicleAndWeapon)
{
    // The number in front is the official code and not the ordinal: toOutros, the last member,
    // prints as 0.
    EXPECT_EQ(VeiculosTipoOperStr(toVendaConcessionaria), QString("1-VENDA CONCESSIONÁRIA"));
    EXPECT_EQ(VeiculosTipoOperStr(toFaturamentoDireto), QString("2-FAT. DIRETO CONS. FINAL"));
    EXPECT_EQ(VeiculosTipoOperStr(toVendaDireta), QString("3-VENDA DIRETA"));
    EXPECT_EQ(VeiculosTipoOperStr(toOutros), QString("0-OUTROS"));
    EXPECT_EQ(VeiculosCondicaoStr(cvAcabado), QString("1-ACABADO"));
    EXPECT_EQ(VeiculosCondicaoStr(cvInacabado), QString("2-INACABADO"));
    EXPECT_EQ(VeiculosCondicaoStr(cvSemiAcabado), QString("3-SEMI-ACABADO"));
    EXPECT_EQ(ArmaTipoStr(taUsoPermitido), QString("0-USO PERMITIDO"));
    EXPECT_EQ(ArmaTipoStr(taUsoRestrito), QString("1-USO RESTRITO"));
    EXPECT_EQ(VeiculosVinStr("R"), QString("R-REMARCADO"));
    EXPECT_EQ(VeiculosVinStr("N"), QString("N-NORMAL"));
    // The letter must be a capital. Other text, and the empty one, gives the fixed caption with
    // nothing of the input in it, unlike the functions below.
    EXPECT_EQ(VeiculosVinStr("r"), QString("NÃO DEFINIDA"));
    EXPECT_EQ(VeiculosVinStr(""), QString("NÃO DEFINIDA"));
}

TEST(TextosDanfe, ByNumber)
{
    // 9 is a valid restriction while 5 is not, so the known numbers are not one continuous range.
    // For an unknown number the caption is the number followed directly by the text.
    const std::pair<int, const char*> restricoes[] = {
        {0, "0-NÃO HÁ"}, {1, "1-ALIENAÇÃO FIDUCIÁRIA"}, {2, "2-RESERVA DE DOMICÍLIO"},
        {3, "3-RESERVA DE DOMÍNIO"}, {4, "4-PENHOR DE VEÍCULOS"}, {9, "9-OUTRAS"}, {5, "5NÃO DEFINIDO"},
    };
    for (auto [n, texto] : restricoes)
        EXPECT_EQ(VeiculosRestricaoStr(n), QString(texto)) << n;

    // Listed from 1, hence the n - 1 when indexing; 8 is the first number past the end.
    const char* especies[] = {"01-PASSAGEIRO", "02-CARGA", "03-MISTO", "04-CORRIDA", "05-TRAÇÃO",
                              "06-ESPECIAL", "07-COLEÇÃO"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(VeiculosEspecieStr(n), QString(especies[n - 1])) << n;
    EXPECT_EQ(VeiculosEspecieStr(8), QString("8NÃO DEFINIDA"));

    const char* tipos[] = {
        "01-BICICLETA", "02-CICLOMOTOR", "03-MOTONETA", "04-MOTOCICLETA", "05-TRICICLO", "06-AUTOMÓVEL",
        "07-MICROONIBUS", "08-ONIBUS", "09-BONDE", "10-REBOQUE", "11-SEMI-REBOQUE", "12-CHARRETE",
        "13-CAMIONETA", "14-CAMINHÃO", "15-CARROÇA", "16-CARRO DE MÃO", "17-CAMINHÃO TRATOR",
        "18-TRATOR DE RODAS", "19-TRATOR DE ESTEIRAS", "20-TRATOR MISTO", "21-QUADRICICLO",
        "22-CHASSI/PLATAFORMA", "23-CAMINHONETE", "24-SIDE-CAR", "25-UTILITÁRIO", "26-MOTOR-CASA",
    };
    for (int n = 1; n <= 26; ++n)
        EXPECT_EQ(VeiculosTipoStr(n), QString(tipos[n - 1])) << n;
    // 0 and 27 lie just outside the list at both ends and check its limits.
    EXPECT_EQ(VeiculosTipoStr(0), QString("0NÃO DEFINIDO"));
    EXPECT_EQ(VeiculosTipoStr(27), QString("27NÃO DEFINIDO"));
}

TEST(TextosDanfe, ByNumericText)
{
    // The colour arrives as text and is read as a number, so "1" and "01" must give the same
    // caption; the loop tries both forms of each.
    const char* cores[] = {"01-AMARELO", "02-AZUL", "03-BEGE", "04-BRANCA", "05-CINZA", "06-DOURADA",
                           "07-GRENÁ", "08-LARANJA", "09-MARROM", "10-PRATA", "11-PRETA", "12-ROSA",
                           "13-ROXA", "14-VERDE", "15-VERMELHA", "16-FANTASIA"};
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(VeiculosCorDENATRANStr(QString::number(n)), QString(cores[n - 1])) << n;
        EXPECT_EQ(VeiculosCorDENATRANStr(QString::number(n).rightJustified(2, u'0')), QString(cores[n - 1])) << n;
    }
    EXPECT_EQ(VeiculosCorDENATRANStr("01"), QString("01-AMARELO"));
    // Text that is not a number is kept in front of the caption, even when it is the name of a
    // colour on the list.
    EXPECT_EQ(VeiculosCorDENATRANStr("azul"), QString("azulNÃO DEFINIDA"));
    EXPECT_EQ(VeiculosCorDENATRANStr("17"), QString("17NÃO DEFINIDA"));

    const char* combustiveis[] = {
        "01-ÁLCOOL", "02-GASOLINA", "03-DIESEL", "04-GASOGÊNIO", "05-GÁS METANO", "06-ELETRICO/F INTERNA",
        "07-ELETRICO/F EXTERNA", "08-GASOLINA/GNC", "09-ÁLCOOL/GNC", "10-DIESEL / GNC",
        "11-VIDE CAMPO OBSERVAÇÃO", "12-ÁLCOOL/GNV", "13-GASOLINA/GNV", "14-DIESEL/GNV",
        "15-GÁS NATURAL VEICULAR", "16-ÁLCOOL/GASOLINA", "17-GASOLINA/ÁLCOOL/GNV", "18-GASOLINA/ELÉTRICO",
    };
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(VeiculosCombustivelStr(QString::number(n)), QString(combustiveis[n - 1])) << n;
    // Neither a letter nor a zero is a fuel code, and both come back in front of the caption.
    EXPECT_EQ(VeiculosCombustivelStr("x"), QString("xNÃO DEFINIDO"));
    EXPECT_EQ(VeiculosCombustivelStr("0"), QString("0NÃO DEFINIDO"));
}

TEST(TextosDanfe, FreightCaption)
{
    // The caption depends on the layout version: `ate310` holds for versions up to 3.10. The
    // member ve400 has the name of an enumerator, but inside the test the plain name is still the
    // version and c.ve400 the text.
    struct Caso {
        TpcnModalidadeFrete modalidade;
        const char* ate310;
        const char* ve400;
    };
    // Only the first two rows differ between versions: code 0 goes from EMITENTE to REMETENTE and
    // code 1 from DEST/REM to DESTINATARIO. The others are repeated to show that they stay the
    // same.
    const Caso casos[] = {
        {mfContaEmitente, "0 - EMITENTE", "0 - REMETENTE"},
        {mfContaDestinatario, "1 - DEST/REM", "1 - DESTINATARIO"},
        {mfContaTerceiros, "2 - TERCEIROS", "2 - TERCEIROS"},
        {mfProprioRemetente, "3 - PROP/REMT", "3 - PROP/REMT"},
        {mfProprioDestinatario, "4 - PROP/DEST", "4 - PROP/DEST"},
        {mfSemFrete, "9 - SEM FRETE", "9 - SEM FRETE"},
    };
    for (const Caso& c : casos) {
        // The three older versions must share one caption, so a change made for 4.00 alone cannot
        // leak into them.
        for (TpcnVersaoDF v : {ve200, ve300, ve310})
            EXPECT_EQ(modFreteToDesStr(c.modalidade, v), QString(c.ate310)) << int(c.modalidade) << " " << int(v);
        EXPECT_EQ(modFreteToDesStr(c.modalidade, ve400), QString(c.ve400)) << int(c.modalidade);
    }
}

} // namespace
