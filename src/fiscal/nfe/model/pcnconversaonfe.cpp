// NF-e / NFC-e code tables and conversions.

#include "fiscal/nfe/model/pcnconversaonfe.h"

#include <cmath>

// Tables: constexpr arrays have internal linkage; each is followed by what it defines.

constexpr CodeRow<TpcnFinalidadeNFe> kFinNFe[] = {
    {fnNormal, u"1"},
    {fnComplementar, u"2"},
    {fnAjuste, u"3"},
    {fnDevolucao, u"4"},
};
// One table defines both directions, so they cannot drift apart: fnDevolucao gives "4" and "4"
// gives fnDevolucao. An unknown code such as "7" yields the first row, fnNormal, with ok false, so
// a caller has to test ok before using the value.
QVR_CODE_PAIR_DEF(TpcnFinalidadeNFe, FinNFeToStr, StrToFinNFe, kFinNFe)

constexpr CodeRow<TpcnVersaoQrCode> kVersaoQrCode[] = {
    {veqr000, u"0"},
    {veqr100, u"1"},
    {veqr200, u"2"},
};
// This version and the layout version below convert to text only; a layout version is read back
// from a number, by DblToVersaoDF.
QString VersaoQrCodeToStr(TpcnVersaoQrCode versao) { return EnumeradoToStr<TpcnVersaoQrCode>(versao, kVersaoQrCode); }

constexpr CodeRow<TpcnModeloDF> kModeloDF[] = {
    {moNFe, u"55"},
    {moNFCe, u"65"},
};
QVR_CODE_PAIR_DEF(TpcnModeloDF, ModeloDFToStr, StrToModeloDF, kModeloDF)

constexpr CodeRow<TpcnVersaoDF> kVersaoDF[] = {
    {ve200, u"2.00"},
    {ve300, u"3.00"},
    {ve310, u"3.10"},
    {ve400, u"4.00"},
};
QString VersaoDFToStr(TpcnVersaoDF versao) { return EnumeradoToStr<TpcnVersaoDF>(versao, kVersaoDF); }

// Codes and ordinals differ here: toVendaConcessionaria has ordinal 0 but code "1", and toOutros
// has ordinal 3 but code "0". Convert through the table, never by casting. The first row also
// serves as the value for an unknown code, so the row order matters.
constexpr CodeRow<TpcnTipoOperacao> ktpOP[] = {
    {toVendaConcessionaria, u"1"},
    {toFaturamentoDireto, u"2"},
    {toVendaDireta, u"3"},
    {toOutros, u"0"},
};
QVR_CODE_PAIR_DEF(TpcnTipoOperacao, tpOPToStr, StrTotpOP, ktpOP)

constexpr CodeRow<TpcnCondicaoVeiculo> kcondVeic[] = {
    {cvAcabado, u"1"},
    {cvInacabado, u"2"},
    {cvSemiAcabado, u"3"},
};
QVR_CODE_PAIR_DEF(TpcnCondicaoVeiculo, condVeicToStr, StrTocondVeic, kcondVeic)

constexpr CodeRow<TpcnTipoArma> ktpArma[] = {
    {taUsoPermitido, u"0"},
    {taUsoRestrito, u"1"},
};
QVR_CODE_PAIR_DEF(TpcnTipoArma, tpArmaToStr, StrTotpArma, ktpArma)

constexpr CodeRow<TpcnIndEscala> kIndEscala[] = {
    {ieRelevante, u"S"},
    {ieNaoRelevante, u"N"},
    {ieNenhum, u""},
};
QVR_CODE_PAIR_DEF(TpcnIndEscala, IndEscalaToStr, StrToIndEscala, kIndEscala)

constexpr CodeRow<TpcnModalidadeFrete> kmodFrete[] = {
    {mfContaEmitente, u"0"},
    {mfContaDestinatario, u"1"},
    {mfContaTerceiros, u"2"},
    {mfProprioRemetente, u"3"},
    {mfProprioDestinatario, u"4"},
    {mfSemFrete, u"9"},
};
// The codes jump from "4" to "9", so mfSemFrete, whose ordinal is 5, cannot be derived from its
// position.
QVR_CODE_PAIR_DEF(TpcnModalidadeFrete, modFreteToStr, StrTomodFrete, kmodFrete)

constexpr CodeRow<TAutorizacao> kAutorizacao[] = {
    {taNaoPermite, u"0"},
    {taPermite, u"1"},
};
QVR_CODE_PAIR_DEF(TAutorizacao, AutorizacaoToStr, StrToAutorizacao, kAutorizacao)

constexpr CodeRow<TindIntermed> kIndIntermed[] = {
    {iiSemOperacao, u""},
    {iiOperacaoSemIntermediador, u"0"},
    {iiOperacaoComIntermediador, u"1"},
};
QVR_CODE_PAIR_DEF(TindIntermed, IndIntermedToStr, StrToIndIntermed, kIndIntermed)

constexpr CodeRow<TtpAto> ktpAto[] = {
    {taNenhum, u""},
    {taTermoAcordo, u"08"},
    {taRegimeEspecial, u"10"},
    {taAutorizacaoEspecifica, u"12"},
};
// Codes are compared as text, so the leading zero counts: "08" gives taTermoAcordo, while "8"
// matches no row and sets ok to false.
QVR_CODE_PAIR_DEF(TtpAto, tpAtoToStr, StrTotpAto, ktpAto)

constexpr CodeRow<TindImport> kindImport[] = {
    {iiNacional, u"0"},
    {iiImportado, u"1"},
};
QVR_CODE_PAIR_DEF(TindImport, indImportToStr, StrToindImport, kindImport)

constexpr CodeRow<TmotRedAdRem> kmotRedAdRem[] = {
    {motTranspColetivo, u"1"},
    {motOutros, u"9"},
};
QVR_CODE_PAIR_DEF(TmotRedAdRem, motRedAdRemToStr, StrTomotRedAdRem, kmotRedAdRem)

namespace {

// Service name of the endpoint table and request schema of each web-service layout.
struct LayOutRow {
    TLayOut value;
    // Both LayOutToServico and ServicoToLayOut select this column by a member pointer.
    QStringView servico;
    TSchemaNFe schema;
};

// Row order carries meaning. The first row is what an unknown service name reads as, with ok
// false, and among rows sharing a service name the last one wins when reading back. Move or append
// rows with both rules in mind.
constexpr LayOutRow kLayOut[] = {
    {LayNfeRecepcao, u"NfeRecepcao", schNfe},
    {LayNfeRetRecepcao, u"NfeRetRecepcao", schconsReciNFe},
    {LayNfeCancelamento, u"NfeCancelamento", schcancNFe},
    {LayNfeInutilizacao, u"NfeInutilizacao", schInutNFe},
    {LayNfeConsulta, u"NfeConsultaProtocolo", schconsSitNFe},
    {LayNfeStatusServico, u"NfeStatusServico", schconsStatServ},
    {LayNfeCadastro, u"NfeConsultaCadastro", schconsCad},
    {LayNFeCCe, u"RecepcaoEvento", schenvEvento},
    {LayNFeEvento, u"RecepcaoEvento", schenvEvento},
    {LayNFeEventoAN, u"RecepcaoEvento", schenvEvento},
    {LayNFeConsNFeDest, u"NfeConsultaDest", schconsNFeDest},
    {LayNFeDownloadNFe, u"NfeDownloadNF", schdownloadNFe},
    {LayNfeAutorizacao, u"NfeAutorizacao", schNfe},
    {LayNfeRetAutorizacao, u"NfeRetAutorizacao", schretEnviNFe},
    {LayAdministrarCSCNFCe, u"AdministrarCSCNFCe", schadmCscNFCe},
    {LayDistDFeInt, u"NFeDistribuicaoDFe", schdistDFeInt},
    {LayNFCeEPEC, u"EventoEPEC", scheventoEPEC},
};

constexpr std::span<const LayOutRow> kLayOutRows{kLayOut};

// Member names of TSchemaNFe, in declaration order.
constexpr QStringView kSchemaNFeNomes[] = {
    u"schErro", u"schNfe", u"schcancNFe", u"schInutNFe", u"schEnvCCe", u"schEnvEventoCancNFe",
    u"schEnvConfRecebto", u"schEnvEPEC", u"schconsReciNFe", u"schconsSitNFe", u"schconsStatServ",
    u"schconsCad", u"schenvEvento", u"schconsNFeDest", u"schdownloadNFe", u"schretEnviNFe",
    u"schadmCscNFCe", u"schdistDFeInt", u"scheventoEPEC", u"schCancSubst", u"schPedProrrog1",
    u"schPedProrrog2", u"schCanPedProrrog1", u"schCanPedProrrog2", u"schManifDestConfirmacao",
    u"schManifDestCiencia", u"schManifDestDesconhecimento", u"schManifDestOperNaoRealizada",
    u"schCompEntrega", u"schCancCompEntrega", u"schAtorInteressadoNFe",
};
// A name must stand at its member's ordinal, 0 for schErro up to 30 for schAtorInteressadoNFe,
// hence 31 names. The check catches a missing or extra name, but not two names that changed
// places.
static_assert(std::size(kSchemaNFeNomes) == schAtorInteressadoNFe + 1);

// Each text is the letter e followed by the code the same event has in kTpEventoNFe, for example
// 110110 and "e110110". A new event with a detail schema needs a row in both tables and a case in
// SchemaDoEvento.
constexpr CodeRow<TSchemaNFe> kSchemaEvento[] = {
    {schEnvCCe, u"e110110"},
    {schcancNFe, u"e110111"},
    {schCancSubst, u"e110112"},
    {schEnvEPEC, u"e110140"},
    {schPedProrrog1, u"e111500"},
    {schPedProrrog2, u"e111501"},
    {schCanPedProrrog1, u"e111502"},
    {schCanPedProrrog2, u"e111503"},
    {schManifDestConfirmacao, u"e210200"},
    {schManifDestCiencia, u"e210210"},
    {schManifDestDesconhecimento, u"e210220"},
    {schManifDestOperNaoRealizada, u"e210240"},
    {schCompEntrega, u"e110130"},
    {schCancCompEntrega, u"e110131"},
    {schAtorInteressadoNFe, u"e110150"},
};

// Event codes of the NF-e; the first row is what an unknown code gives.
constexpr CodeRow<TpcnTpEvento> kTpEventoNFe[] = {
    {teNaoMapeado, u"-99999"},
    {teCCe, u"110110"},
    {teCancelamento, u"110111"},
    {teCancSubst, u"110112"},
    {teEPECNFe, u"110140"},
    {tePedProrrog1, u"111500"},
    {tePedProrrog2, u"111501"},
    {teCanPedProrrog1, u"111502"},
    {teCanPedProrrog2, u"111503"},
    {teManifDestConfirmacao, u"210200"},
    {teManifDestCiencia, u"210210"},
    {teManifDestDesconhecimento, u"210220"},
    {teManifDestOperNaoRealizada, u"210240"},
    {teRegistroCTe, u"610600"},
    {teMDFeAutorizadoComCTe, u"610614"},
    {teAverbacaoExportacao, u"790700"},
    {teVistoriaSuframa, u"990900"},
    {teConfInternalizacao, u"990910"},
    {teComprEntrega, u"110180"},
    {teRegPasAutMDFeComCte, u"610554"},
    {teRegPasNfeProMDFe, u"610510"},
    {teCancelamentoMDFeAutComCTe, u"610615"},
    {teMDFeAutorizado, u"610610"},
    {teComprEntregaNFe, u"110130"},
    {teCancComprEntregaNFe, u"110131"},
    {teAtorInteressadoNFe, u"110150"},
    {teComprEntregaCTe, u"610130"},
    {teCancComprEntregaCTe, u"610131"},
    {teCTeCancelado, u"610601"},
};

// The digit at the start of each caption repeats the XML code from ktpOP, so the two tables have
// to change together.
constexpr CodeRow<TpcnTipoOperacao> kVeiculosTipoOper[] = {
    {toVendaConcessionaria, u"1-VENDA CONCESSIONÁRIA"},
    {toFaturamentoDireto, u"2-FAT. DIRETO CONS. FINAL"},
    {toVendaDireta, u"3-VENDA DIRETA"},
    {toOutros, u"0-OUTROS"},
};

constexpr CodeRow<TpcnCondicaoVeiculo> kVeiculosCondicao[] = {
    {cvAcabado, u"1-ACABADO"},
    {cvInacabado, u"2-INACABADO"},
    {cvSemiAcabado, u"3-SEMI-ACABADO"},
};

constexpr CodeRow<TpcnTipoArma> kArmaTipo[] = {
    {taUsoPermitido, u"0-USO PERMITIDO"},
    {taUsoRestrito, u"1-USO RESTRITO"},
};

// Keyed by plain integers because the model holds this field as a number. Here 0 is a real row,
// "0-NÃO HÁ", and 5 to 8 have none, so they take the fallback text.
constexpr CodeRow<int> kVeiculosRestricao[] = {
    {0, u"0-NÃO HÁ"},
    {1, u"1-ALIENAÇÃO FIDUCIÁRIA"},
    {2, u"2-RESERVA DE DOMICÍLIO"},
    {3, u"3-RESERVA DE DOMÍNIO"},
    {4, u"4-PENHOR DE VEÍCULOS"},
    {9, u"9-OUTRAS"},
};

// The captions show two digits, but the lookup uses the integer: 1 finds "01-PASSAGEIRO".
constexpr CodeRow<int> kVeiculosEspecie[] = {
    {1, u"01-PASSAGEIRO"},
    {2, u"02-CARGA"},
    {3, u"03-MISTO"},
    {4, u"04-CORRIDA"},
    {5, u"05-TRAÇÃO"},
    {6, u"06-ESPECIAL"},
    {7, u"07-COLEÇÃO"},
};

constexpr CodeRow<int> kVeiculosTipo[] = {
    {1, u"01-BICICLETA"},
    {2, u"02-CICLOMOTOR"},
    {3, u"03-MOTONETA"},
    {4, u"04-MOTOCICLETA"},
    {5, u"05-TRICICLO"},
    {6, u"06-AUTOMÓVEL"},
    {7, u"07-MICROONIBUS"},
    {8, u"08-ONIBUS"},
    {9, u"09-BONDE"},
    {10, u"10-REBOQUE"},
    {11, u"11-SEMI-REBOQUE"},
    {12, u"12-CHARRETE"},
    {13, u"13-CAMIONETA"},
    {14, u"14-CAMINHÃO"},
    {15, u"15-CARROÇA"},
    {16, u"16-CARRO DE MÃO"},
    {17, u"17-CAMINHÃO TRATOR"},
    {18, u"18-TRATOR DE RODAS"},
    {19, u"19-TRATOR DE ESTEIRAS"},
    {20, u"20-TRATOR MISTO"},
    {21, u"21-QUADRICICLO"},
    {22, u"22-CHASSI/PLATAFORMA"},
    {23, u"23-CAMINHONETE"},
    {24, u"24-SIDE-CAR"},
    {25, u"25-UTILITÁRIO"},
    {26, u"26-MOTOR-CASA"},
};

// Must have no row for 0. The colour arrives as text, and inteiroOuZero turns an unreadable one
// into 0, which has to miss the table to reach the fallback caption.
constexpr CodeRow<int> kVeiculosCorDENATRAN[] = {
    {1, u"01-AMARELO"},
    {2, u"02-AZUL"},
    {3, u"03-BEGE"},
    {4, u"04-BRANCA"},
    {5, u"05-CINZA"},
    {6, u"06-DOURADA"},
    {7, u"07-GRENÁ"},
    {8, u"08-LARANJA"},
    {9, u"09-MARROM"},
    {10, u"10-PRATA"},
    {11, u"11-PRETA"},
    {12, u"12-ROSA"},
    {13, u"13-ROXA"},
    {14, u"14-VERDE"},
    {15, u"15-VERMELHA"},
    {16, u"16-FANTASIA"},
};

// The same holds for the fuel: keys run from 1 to 18, and 0 stays free for text that is not a
// number.
constexpr CodeRow<int> kVeiculosCombustivel[] = {
    {1, u"01-ÁLCOOL"},
    {2, u"02-GASOLINA"},
    {3, u"03-DIESEL"},
    {4, u"04-GASOGÊNIO"},
    {5, u"05-GÁS METANO"},
    {6, u"06-ELETRICO/F INTERNA"},
    {7, u"07-ELETRICO/F EXTERNA"},
    {8, u"08-GASOLINA/GNC"},
    {9, u"09-ÁLCOOL/GNC"},
    {10, u"10-DIESEL / GNC"},
    {11, u"11-VIDE CAMPO OBSERVAÇÃO"},
    {12, u"12-ÁLCOOL/GNV"},
    {13, u"13-GASOLINA/GNV"},
    {14, u"14-DIESEL/GNV"},
    {15, u"15-GÁS NATURAL VEICULAR"},
    {16, u"16-ÁLCOOL/GASOLINA"},
    {17, u"17-GASOLINA/ÁLCOOL/GNV"},
    {18, u"18-GASOLINA/ELÉTRICO"},
};

// Freight captions: layouts before 4.00, and 4.00.
struct ModFreteDesRow {
    TpcnModalidadeFrete value;
    // Used for ve200, ve300 and ve310 alike.
    QStringView ate310;
    // Shares its name with the enumerator ve400; the qualified ModFreteDesRow::ve400 means this
    // column, the bare name means the version.
    QStringView ve400;
};

constexpr ModFreteDesRow kModFreteDes[] = {
    {mfContaEmitente, u"0 - EMITENTE", u"0 - REMETENTE"},
    {mfContaDestinatario, u"1 - DEST/REM", u"1 - DESTINATARIO"},
    {mfContaTerceiros, u"2 - TERCEIROS", u"2 - TERCEIROS"},
    {mfProprioRemetente, u"3 - PROP/REMT", u"3 - PROP/REMT"},
    {mfProprioDestinatario, u"4 - PROP/DEST", u"4 - PROP/DEST"},
    {mfSemFrete, u"9 - SEM FRETE", u"9 - SEM FRETE"},
};

constexpr std::span<const ModFreteDesRow> kModFreteDesRows{kModFreteDes};

// The text of the row of `value`, or the fallback built from `semRow`.
QString textoOu(std::span<const CodeRow<int>> rows, int value, const QString& semRow)
{
    // A null row means the value is not in the table. The caller has built semRow beforehand, so
    // the fallback text is formed even when a row is found.
    const CodeRow<int>* r = codetable::findLastByValue(rows, value);
    return r ? r->code.toString() : semRow;
}

// A numeric text read as an integer, 0 when it is not one.
int inteiroOuZero(const QString& s)
{
    // Base 10 makes a leading zero harmless: "08" gives 8. Text such as "abc" or an empty one
    // fails the conversion and gives 0.
    bool ok = false;
    const int n = s.toInt(&ok, 10);
    return ok ? n : 0;
}

} // namespace

double VersaoQrCodeToDbl(TpcnVersaoQrCode versao)
{
    switch (versao) {
    case veqr100: return 1;
    case veqr200: return 2;
    // Covers veqr000 as well as a value outside the enumeration.
    default: return 0;
    }
}

double VersaoDFToDbl(TpcnVersaoDF versao)
{
    switch (versao) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    // Reached only by a value outside the enumeration, since the four cases above cover every
    // member.
    return 0;
}

TpcnVersaoDF DblToVersaoDF(bool& ok, double versao)
{
    ok = true;
    // NaN needs its own test: each comparison with it is false, so without the test it would fall
    // through to ve400.
    if (std::isnan(versao) || versao < 3.00)
        return ve200;
    // The double nearest to 3.10 lies slightly above 3.10, so it is not below the long double
    // constant and goes on to the next test. A value of 3.05 stops here as ve300.
    if (static_cast<long double>(versao) < 3.10L)
        return ve300;
    // 4.00 is exact in binary, so a plain double comparison is enough. A value of 3.50 gives
    // ve310, and anything from 4.00 up, such as 5, gives ve400.
    if (versao < 4.00)
        return ve310;
    return ve400;
}

QString ModeloDFToPrefixo(TpcnModeloDF modelo)
{
    return modelo == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString LayOutToServico(TLayOut layout)
{
    return codetable::toStr(kLayOutRows, layout, &LayOutRow::servico);
}

TLayOut ServicoToLayOut(bool& ok, const QString& servico)
{
    return codetable::strTo(ok, servico, kLayOutRows, &LayOutRow::servico);
}

TSchemaNFe LayOutToSchema(TLayOut layout)
{
    // Gives the schema of the whole request: LayNFeCCe yields schenvEvento, the envelope. The
    // schema of an event's detail comes from SchemaDoEvento instead.
    const LayOutRow* r = codetable::findLastByValue(kLayOutRows, layout);
    return r ? r->schema : schErro;
}

QString SchemaNFeToStr(TSchemaNFe schema)
{
    // Removes the three letters "sch", so schcancNFe gives "cancNFe". If the lookup gives an empty
    // name, the result stays empty, because taking the text from beyond the end is allowed.
    const QString nome = EnumeradoToStr2(schema, kSchemaNFeNomes);
    return nome.mid(3);
}

QString SchemaEventoToStr(TSchemaNFe schema)
{
    return EnumeradoToStr<TSchemaNFe>(schema, kSchemaEvento);
}

TpcnTpEvento StrToTpEventoNFe(bool& ok, const QString& s)
{
    // The code "-99999" is itself a row, so it gives teNaoMapeado with ok true; only ok tells it
    // apart from an unknown code.
    return StrToEnumerado<TpcnTpEvento>(ok, s, kTpEventoNFe);
}

void RegistrarConversaoNFe()
{
    // The registry key must stay equal to the document kind under which event codes are looked up.
    RegisterStrToTpEventoDFe(&StrToTpEventoNFe, QStringLiteral("NFe"));
}

namespace {
// Registers the NF-e event-code reader whenever this unit is part of the program; the registry is
// constructed on first use, so the order of static initialisation does not matter.
[[maybe_unused]] const bool kConversaoNFeRegistrada = (RegistrarConversaoNFe(), true);
} // namespace

QString VeiculosTipoOperStr(TpcnTipoOperacao tpOP)
{
    return EnumeradoToStr<TpcnTipoOperacao>(tpOP, kVeiculosTipoOper);
}

QString VeiculosCondicaoStr(TpcnCondicaoVeiculo condVeic)
{
    return EnumeradoToStr<TpcnCondicaoVeiculo>(condVeic, kVeiculosCondicao);
}

QString ArmaTipoStr(TpcnTipoArma tpArma)
{
    return EnumeradoToStr<TpcnTipoArma>(tpArma, kArmaTipo);
}

QString VeiculosVinStr(const QString& vin)
{
    if (vin == u"R")
        return QStringLiteral("R-REMARCADO");
    if (vin == u"N")
        return QStringLiteral("N-NORMAL");
    return QStringLiteral("NÃO DEFINIDA");
}

QString VeiculosRestricaoStr(int restricao)
{
    // The number and the fallback text are joined without a separator: 7 gives "7NÃO DEFINIDO".
    return textoOu(kVeiculosRestricao, restricao, QString::number(restricao) + QStringLiteral("NÃO DEFINIDO"));
}

QString VeiculosEspecieStr(int especie)
{
    return textoOu(kVeiculosEspecie, especie, QString::number(especie) + QStringLiteral("NÃO DEFINIDA"));
}

QString VeiculosTipoStr(int tipo)
{
    return textoOu(kVeiculosTipo, tipo, QString::number(tipo) + QStringLiteral("NÃO DEFINIDO"));
}

QString VeiculosCorDENATRANStr(const QString& cor)
{
    // Looks up the number but falls back to the text as received: "1" and "01" both give
    // "01-AMARELO", "99" gives "99NÃO DEFINIDA" and "abc" gives "abcNÃO DEFINIDA".
    return textoOu(kVeiculosCorDENATRAN, inteiroOuZero(cor), cor + QStringLiteral("NÃO DEFINIDA"));
}

QString VeiculosCombustivelStr(const QString& combustivel)
{
    return textoOu(kVeiculosCombustivel, inteiroOuZero(combustivel), combustivel + QStringLiteral("NÃO DEFINIDO"));
}

QString modFreteToDesStr(TpcnModalidadeFrete modFrete, TpcnVersaoDF versao)
{
    // Only the column depends on the version: mfContaDestinatario prints "1 - DESTINATARIO" for
    // ve400 and "1 - DEST/REM" for ve310. A modality outside the table gives an empty caption.
    return codetable::toStr(kModFreteDesRows, modFrete,
                            versao == ve400 ? &ModFreteDesRow::ve400 : &ModFreteDesRow::ate310);
}
