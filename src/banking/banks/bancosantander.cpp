/*
 * Writes and reads Santander's CNAB 240 and 400 files and supplies the number, wallet and free
 * field of its slips. Free functions build record layouts whose callbacks draw on the title, the
 * beneficiary and the running remittance; montarDeclaracaoSantander gathers them with the profile
 * and the named providers into one constant declaration shared by the instances. The layout in use
 * decides several results, among them the species code, the base of the check digit, the protest
 * instructions and the motive table. The return readers validate the beneficiary first, then fill
 * the fields of each title, set its occurrence, and only then describe the motives, which depend
 * on that occurrence.
 */
#include "banking/banks/bancosantander.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// The cast is unchecked: records that use it may only be composed for a bank that is a
// RIDOzBancoSantander or derives from it.
const RIDOzBancoSantander &santanderSantander(C c) { return static_cast<const RIDOzBancoSantander &>(c.banco); }
QString ddmmaaSantander(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString ddmmaaaaSantander(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }
QString movimentoSantander(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
// True for movement 01. Segments Q, R, Y and S are tied to it, while segment P sets no condition,
// so the other movements are written with P alone.
bool registroSantander(C c) { return movimentoSantander(c) == QLatin1String("01"); }
QString dvSantander(C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }
// With a two-digit year an old or unset date would look like a real one, so anything before 1
// January 2000 becomes zeros.
QString desde2000Santander(TDateTime d) { return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaSantander(d); }
QString digitoAgenciaSantander(C c) { return c.cedente.AgenciaDigito.isEmpty() ? QStringLiteral("0") : c.cedente.AgenciaDigito.left(1); }
// The agency as held (4 digits) and its digit: an agency without digit is not shifted into one.
QString agencia4Santander(C c) { return OnlyNumber(c.cedente.Agencia()).rightJustified(4, u'0').right(4); }
// Keeps the last 9 digits, since a held account may be longer: "13001234567" gives "001234567".
QString conta9Santander(C c) { return OnlyNumber(c.cedente.Conta()).right(9).rightJustified(9, u'0'); }
// Characters other than digits are dropped first, so an empty digit or a letter such as X is
// written as "0".
QString digitoContaSantander(C c) { return OnlyNumber(c.cedente.ContaDigito).left(1).rightJustified(1, u'0'); }
// The bank gives each beneficiary its transmission code: a file with zeros in its place is refused
// by the bank, so none is written.
QString transmissaoSantander(C c)
{
    // A code of blanks only counts as missing. The exception rises while a record is being
    // composed, since the layouts call this function as the source of a field.
    const QString codigo = c.cedente.CodigoTransmissao.trimmed();
    if (codigo.isEmpty())
        throw ERegistroCnab(QStringLiteral("Santander: informe o código de transmissão da conta (fornecido pelo banco) para "
                                           "gerar a remessa."));
    return codigo;
}

// The two layouts number the species differently: DS is 06 in CNAB 400 and 04 in CNAB 240. They
// also differ on unknown ones: CNAB 400 passes the text on as typed, CNAB 240 throws.
QString especieSantander(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    const QString e = t.EspecieDoc.trimmed();
    if (b.LayoutAtual() == c400) {
        static const QHash<QString, QString> m = {{"DM", "01"}, {"DS", "06"}, {"NP", "02"}, {"RC", "05"}, {"NS", "03"},
                                                  {"LC", "07"}, {"BDP", "08"}, {"BCC", "19"}};
        return m.value(e, e);
    }
    static const QHash<QString, QString> m = {{"DM", "02"}, {"DS", "04"}, {"NP", "12"}, {"NR", "13"}, {"RC", "17"},
                                              {"AP", "20"}, {"CH", "97"}, {"ND", "98"}};
    if (m.contains(e)) return m.value(e);
    // A title may already hold the numeric code of the 240 table, in which case it is used as it
    // is.
    if (QStringList{"02", "04", "12", "13", "17", "20", "97", "98"}.contains(t.EspecieDoc)) return t.EspecieDoc;
    throw Exception(QStringLiteral("Espécie de documento informada incorretamente!"));
}

// The nosso-número field of the slip: 12 digits and, outside the web-service version "V1", a blank
// and the digit.
QString campoNossoNumeroSantander(const RIDOzBancoClass &b, const RIDOzTitulo &t)
{
    // Short numbers are padded on the left ("123" becomes "000000000123"); of a longer one the
    // first 12 characters are kept, not the last.
    const QString nn = t.NossoNumero().rightJustified(12, u'0').left(12);
    return b.Boleto().Configuracoes.WebService.VersaoDF == QLatin1String("V1") ? nn : nn + u' ' + b.CalcularDigitoVerificador(t);
}

// ----- CNAB 240

QList<RegistroCnab> cabecalho240Santander()
{
    // File header and batch header are returned in the order in which they are written. Both carry
    // the transmission code and the same remittance number, in 6 positions here and in 8 in the
    // batch header.
    RegistroCnab a{QStringLiteral("Santander 240: header de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("03300000")), Brancos(9, 8),
        Texto(17, 1, QStringLiteral("tipo de inscrição"), [](C c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(18, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        CampoRegistro{33, 15, FormatoCampo::Direita, QStringLiteral("código de transmissão"), transmissaoSantander, {}, true},
        Brancos(48, 25),
        Texto(73, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C c) { return c.banco.Nome(); }),
        Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaSantander(c.execucao.Agora()); }),
        Brancos(152, 6),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
        Brancos(167, 74),
    };
    RegistroCnab l{QStringLiteral("Santander 240: header de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 13, QStringLiteral("03300011R01  ")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(34, 20),
        CampoRegistro{54, 15, FormatoCampo::Direita, QStringLiteral("código de transmissão"), transmissaoSantander, {}, true},
        Brancos(69, 5),
        Texto(74, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return ddmmaaaaSantander(c.execucao.Agora()); }),
        Brancos(200, 41),
    };
    return {a, l};
}

QList<RegistroCnab> rodape240Santander()
{
    // QtdRegsLote has to count the segments alone, because the headers and trailers are added
    // here: 2 for the batch and 4 for the whole file. Ten segments give 12 and 14. The file
    // trailer states a single batch.
    RegistroCnab l{QStringLiteral("Santander 240: trailer de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 8, QStringLiteral("03300015")), Brancos(9, 9),
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Brancos(24, 217),
    };
    RegistroCnab a{QStringLiteral("Santander 240: trailer de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("03399999")), Brancos(9, 9), Fixo(18, 6, QStringLiteral("000001")),
        Numerico(24, 6, QStringLiteral("registros do arquivo"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 4); }, true),
        Brancos(30, 211),
    };
    return {l, a};
}

QList<CampoRegistro> inicioSegmentoSantander(const QString &letra) { return InicioSegmento240(QStringLiteral("03300013"), letra); }

// Cents are cut, not rounded: 0.009 becomes 0.00 and counts as no interest. Segment P uses this
// for both the interest code and its date, so code 3 always goes with a date of zeros.
bool semJurosSantander(const RIDOzTitulo &t) { return !(Decimal::fromCurrency(t.ValorMoraJuros).truncateTo(2) > Decimal()); }

RegistroCnab segmentoPSantander()
{
    RegistroCnab r{QStringLiteral("Santander 240: segmento P"), 240, false, inicioSegmentoSantander(QStringLiteral("P")), {}};
    // The common start of a segment ends at position 17, so the fields of each segment begin at
    // 18. Agency and account are taken apart from their digits, and the account is written twice,
    // at 23 and at 33.
    r.campos += QList<CampoRegistro>{
        Texto(18, 4, QStringLiteral("agência"), agencia4Santander),
        Texto(22, 1, QStringLiteral("dígito da agência"), digitoAgenciaSantander),
        Texto(23, 9, QStringLiteral("conta"), conta9Santander), Texto(32, 1, QStringLiteral("dígito da conta"), digitoContaSantander),
        Texto(33, 9, QStringLiteral("conta"), conta9Santander), Texto(42, 1, QStringLiteral("dígito da conta"), digitoContaSantander),
        Brancos(43, 2),
        Numerico(45, 13, QStringLiteral("nosso número"), [](C c) {
            // Number and digit are joined and passed through an integer, which drops the leading
            // zeros before the field is laid out. Both must consist of digits: any other character
            // makes toLongLong return 0.
            return QString::number((c.titulo->NossoNumero() + dvSantander(c)).toLongLong()); }, true),
        Texto(58, 1, QStringLiteral("característica"), [](C c) { return c.banco.DefineCaracTitulo(*c.titulo); }),
        Texto(59, 1, QStringLiteral("tipo de carteira"), [](C c) { return c.cedente.TipoCarteira == tctRegistrada ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(60, 1, QStringLiteral("tipo de documento"), [](C c) { return c.cedente.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1"); }),
        Brancos(61, 2),
        Texto(63, 15, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return ddmmaaaaSantander(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(101, 5, QStringLiteral("00000")), Brancos(106, 1),
        Texto(107, 2, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }),
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return ddmmaaaaSantander(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return semJurosSantander(*c.titulo) ? QStringLiteral("3") : c.banco.DefineCodigoMoraJuros(*c.titulo); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return semJurosSantander(*c.titulo) ? QStringLiteral("00000000") : c.banco.DefineDataMoraJuros(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            // Interest code 2 takes its figure from FormatarMoraJurosRemessa, laid out for 15
            // positions. The other codes write ValorMoraJuros in cents, so 1.25 is sent as 125.
            return c.banco.DefineCodigoMoraJuros(*c.titulo) == QLatin1String("2") ? c.banco.FormatarMoraJurosRemessa(15, *c.titulo)
                                                                                  : TextoCentavos(c.titulo->ValorMoraJuros); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) { return c.banco.DefineCodigoDesconto(*c.titulo); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) { return c.banco.DefineDataDesconto(*c.titulo, QStringLiteral("ddmmyyyy")); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(166, 15, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(181, 15, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 4, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }),
        Fixo(225, 1, QStringLiteral("0")),
        Numerico(226, 2, QStringLiteral("dias para a baixa"), [](C c) {
            // Counted from the due date: due on 10 March with write-off on 9 April gives 30.
            // Without a write-off date the text is empty. The field has two positions, so 99 days
            // is the most it can hold.
            return c.titulo->DataBaixa > TDateTime() ? QString::number(DiasEntre(c.titulo->Vencimento(), c.titulo->DataBaixa)) : QString(); }, true),
        Fixo(228, 2, QStringLiteral("00")), Brancos(230, 11),
    };
    return r;
}

RegistroCnab segmentoQSantander()
{
    RegistroCnab r{QStringLiteral("Santander 240: segmento Q"), 240, false, inicioSegmentoSantander(QStringLiteral("Q")), {}};
    // The payer type comes as two characters and this segment has room for one: "01" is written as
    // "1". The CNAB 400 detail uses both.
    r.campos += CamposPagadorQ240([](C c) { return c.banco.DefineTipoSacado(*c.titulo).mid(1, 1); });
    r.campos += QList<CampoRegistro>{
        Texto(154, 1, QStringLiteral("tipo do avalista"), [](C c) { return c.banco.DefineTipoSacadoAvalista(*c.titulo); }),
        Numerico(155, 15, QStringLiteral("CNPJ/CPF do avalista"), [](C c) { return OnlyNumber(c.titulo->Sacado().SacadoAvalista.CNPJCPF); }, true),
        Texto(170, 40, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
        Zeros(210, 12), Brancos(222, 19),
    };
    r.escrever = registroSantander;
    return r;
}

// Joins the messages from index de up to, but not including, ate. Each one is laid out in 40
// columns so that the next starts at its own column; the loop ends early when the title has fewer
// messages.
QString linhas40Santander(const RIDOzTitulo &t, int de, int ate)
{
    QString s;
    for (int i = de; i < ate && i < t.Mensagem.size(); ++i) s += FormatarCampo(t.Mensagem[i], 40, FormatoCampo::Brancos);
    return s;
}

RegistroCnab segmentoRSantander()
{
    RegistroCnab r{QStringLiteral("Santander 240: segmento R"), 240, false, inicioSegmentoSantander(QStringLiteral("R")), {}};
    // Second and third discount share one shape of 1 + 8 + 15 = 24 positions, so the pointers to
    // members choose the fields of the title and only the start changes: 18, then 42, leaving 66
    // for the fine.
    const auto desconto = [](int inicio, RIDOzTipoDesconto RIDOzTitulo::*tipo, TDateTime RIDOzTitulo::*data, Currency RIDOzTitulo::*valor) {
        return QList<CampoRegistro>{
            Texto(inicio, 1, QStringLiteral("código do desconto"), [tipo](C c) { return c.banco.TipoDescontoToString(c.titulo->*tipo); }),
            Texto(inicio + 1, 8, QStringLiteral("data do desconto"), [tipo, data](C c) {
                // The date is zeros when the title grants no such discount or has no date for it,
                // whatever is left over in the other fields.
                return c.titulo->*tipo != tdNaoConcederDesconto && c.titulo->*data > TDateTime() ? ddmmaaaaSantander(c.titulo->*data) : QStringLiteral("00000000"); }),
            Numerico(inicio + 9, 15, QStringLiteral("desconto"), [tipo, valor](C c) {
                return c.titulo->*tipo != tdNaoConcederDesconto && c.titulo->*valor > Currency() ? TextoCentavos(c.titulo->*valor) : QString(); }, true),
        };
    };
    r.campos += desconto(18, &RIDOzTitulo::TipoDesconto2, &RIDOzTitulo::DataDesconto2, &RIDOzTitulo::ValorDesconto2);
    r.campos += desconto(42, &RIDOzTitulo::TipoDesconto3, &RIDOzTitulo::DataDesconto3, &RIDOzTitulo::ValorDesconto3);
    r.campos += QList<CampoRegistro>{
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return ddmmaaaaSantander(c.titulo->DataMulta); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Brancos(90, 10),
        Texto(100, 80, QStringLiteral("mensagens"), [](C c) { return linhas40Santander(*c.titulo, 0, 2); }),
        Brancos(180, 61),
    };
    // The fine decides about the whole segment: the discounts and the first two messages laid out
    // above travel only when PercentualMulta is above zero.
    r.escrever = [](C c) { return registroSantander(c) && c.titulo->PercentualMulta > Decimal(); };
    return r;
}

RegistroCnab segmentoYSantander()
{
    // Carries the beneficiary's PIX key and the txid of the title at positions 82 and 159, the
    // same columns that LerRetorno240 reads back. The title in the context is const, hence the
    // cast needed to call QrCode().
    RegistroCnab r{QStringLiteral("Santander 240: segmento Y"), 240, false, inicioSegmentoSantander(QStringLiteral("Y")), {}};
    r.campos += QList<CampoRegistro>{
        Fixo(18, 2, QStringLiteral("03")), Brancos(20, 61),
        Texto(81, 1, QStringLiteral("tipo de chave"), [](C c) {
            // The default covers the remaining key types. A beneficiary without a key never
            // reaches the file as 5, because the condition below holds back the segment.
            switch (c.cedente.PIX.TipoChavePIX) {
            case tchCPF: return QStringLiteral("1");
            case tchCNPJ: return QStringLiteral("2");
            case tchCelular: return QStringLiteral("3");
            case tchEmail: return QStringLiteral("4");
            default: return QStringLiteral("5");
            } }),
        Texto(82, 77, QStringLiteral("chave PIX"), [](C c) { return c.cedente.PIX.Chave; }),
        Texto(159, 35, QStringLiteral("txid"), [](C c) { return const_cast<RIDOzTitulo *>(c.titulo)->QrCode().txId; }),
        Brancos(194, 47),
    };
    r.escrever = [](C c) { return registroSantander(c) && c.cedente.PIX.TipoChavePIX != tchNenhuma; };
    return r;
}

RegistroCnab segmentoSSantander()
{
    RegistroCnab r{QStringLiteral("Santander 240: segmento S"), 240, false, inicioSegmentoSantander(QStringLiteral("S")), {}};
    // Takes up the messages where segment R stops: indexes 2 to 6, five lines of 40 columns, fill
    // the 200 positions. An eighth message has no place in CNAB 240. The segment is written for an
    // entry even when there is no message for it.
    r.campos += QList<CampoRegistro>{
        Fixo(18, 1, QStringLiteral("2")),
        Texto(19, 200, QStringLiteral("mensagens"), [](C c) { return c.titulo->Mensagem.size() > 2 ? linhas40Santander(*c.titulo, 2, 7) : QString(); }),
        Brancos(219, 22),
    };
    r.escrever = registroSantander;
    return r;
}

// ----- CNAB 400

RegistroCnab cabecalho400Santander()
{
    RegistroCnab r{QStringLiteral("Santander 400: header"), 400, true, {}, {}};
    // The transmission code identifies the beneficiary here; no agency or account is written in
    // this record. The remittance number is not written either: positions 392 to 394 are fixed
    // zeros.
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 20, QStringLiteral("código de transmissão"), transmissaoSantander, true),
        Texto(47, 30, QStringLiteral("nome do cedente"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("033")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("SANTANDER"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaSantander(c.execucao.Agora()); }),
        Zeros(101, 16), Brancos(117, 275), Fixo(392, 3, QStringLiteral("000")), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// The last character of the account goes in its own position, 384, just before the account digit.
// LerRetorno400 joins that same position to the 8 digits it finds earlier in the line.
QString contaFinalSantander(C c) { return c.cedente.Conta().right(1); }

RegistroCnab detalhe400Santander()
{
    RegistroCnab r{QStringLiteral("Santander 400: detalhe"), 400, true, {}, {}};
    // Only the last 7 digits of the number fit at position 63, and the digit at 70 is computed
    // over those same 7 while the layout is CNAB 400. The two instructions and their protest term
    // must agree, so the instructions are both taken from InstrucoesDoTitulo.
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Texto(2, 2, QStringLiteral("inscrição do cedente"), [](C c) { return c.cedente.TipoInscricao() == pJuridica ? QStringLiteral("02") : QStringLiteral("01"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        CampoRegistro{18, 20, FormatoCampo::ZerosDireita, QStringLiteral("código de transmissão"), transmissaoSantander, {}, true},
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Numerico(63, 7, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero().right(7); }),
        Texto(70, 1, QStringLiteral("dígito"), dvSantander),
        Texto(71, 6, QStringLiteral("data do abatimento"), [](C c) { return desde2000Santander(c.titulo->DataAbatimento); }),
        Brancos(77, 1),
        Texto(78, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("4") : QStringLiteral("0"); }),
        Numerico(79, 4, QStringLiteral("multa"), [](C c) { return PercentualX100(c.titulo->PercentualMulta); }, true),
        Fixo(83, 2, QStringLiteral("00")), Zeros(85, 13), Brancos(98, 4),
        Texto(102, 6, QStringLiteral("data da multa"), [](C c) { return c.titulo->DataMulta > TDateTime() ? ddmmaaSantander(c.titulo->DataMulta) : QStringLiteral("000000"); }),
        Texto(108, 1, QStringLiteral("carteira"), [](C c) { return QString::number(santanderSantander(c).DefineCarteira(*c.titulo).toInt()); }),
        Texto(109, 2, QStringLiteral("movimento"), movimentoSantander),
        Texto(111, 10, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaSantander(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 3, QStringLiteral("033")),
        Texto(143, 5, QStringLiteral("agência"), [](C c) {
            // The agency is sent only when DefineCarteira gives 5; the other wallets have five
            // zeros in its place.
            return santanderSantander(c).DefineCarteira(*c.titulo).toInt() == 5 ? agencia4Santander(c) + digitoAgenciaSantander(c) : QStringLiteral("00000"); }),
        CampoRegistro{148, 2, FormatoCampo::Direita, QStringLiteral("espécie"), [](C c) { return c.banco.DefineEspecieDoc(*c.titulo); }, {}, false},
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaSantander(c.titulo->DataDocumento); }),
        Numerico(157, 2, QStringLiteral("instrução 1"), [](C c) { return santanderSantander(c).InstrucoesDoTitulo(*c.titulo).instrucao1; }),
        Numerico(159, 2, QStringLiteral("instrução 2"), [](C c) { return santanderSantander(c).InstrucoesDoTitulo(*c.titulo).instrucao2; }),
        Numerico(161, 13, QStringLiteral("juros"), [](C c) { return TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return desde2000Santander(c.titulo->DataDesconto); }),
        Numerico(180, 13, QStringLiteral("desconto"), [](C c) { return TextoCentavos(c.titulo->ValorDesconto); }, true),
        Numerico(193, 13, QStringLiteral("IOF"), [](C c) { return TextoCentavos(c.titulo->ValorIOF); }, true),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) { return TextoCentavos(c.titulo->ValorAbatimento); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().Avalista(); }),
        Fixo(382, 2, QStringLiteral(" I")),
        Texto(384, 1, QStringLiteral("final da conta"), contaFinalSantander),
        CampoRegistro{385, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito.left(1); }, {}, false},
        Brancos(386, 6),
        Numerico(392, 2, QStringLiteral("prazo de protesto"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }, true),
        Brancos(394, 1),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

// One message record per line of the title's messages.
RegistroCnab mensagem400Santander(int linha)
{
    RegistroCnab r{QStringLiteral("Santander 400: mensagem"), 400, true, {}, {}};
    // The index is captured by value, so each record stays bound to its own message. The end of
    // the record repeats the account's last character and digit at the positions the detail uses.
    r.campos = {
        Fixo(1, 1, QStringLiteral("2")), Brancos(2, 16),
        Numerico(18, 20, QStringLiteral("código de transmissão"), transmissaoSantander, true),
        Brancos(38, 10), Fixo(48, 2, QStringLiteral("01")),
        Texto(50, 50, QStringLiteral("mensagem"), [linha](C c) { return c.titulo->Mensagem.value(linha); }),
        Brancos(100, 283), Fixo(383, 1, QStringLiteral("I")),
        Texto(384, 1, QStringLiteral("final da conta"), contaFinalSantander),
        CampoRegistro{385, 1, FormatoCampo::Direita, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito.left(1); }, {}, false},
        Brancos(386, 9),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

RegistroCnab rodape400Santander()
{
    RegistroCnab r{QStringLiteral("Santander 400: trailer"), 400, true, {}, {}};
    // The record count is taken from ProximaLinha(), like the sequence, and so includes the
    // trailer itself. The total comes from VlrRegsCobranca, which must be complete before this
    // record is composed.
    r.campos = {
        Fixo(1, 1, QStringLiteral("9")),
        Numerico(2, 6, QStringLiteral("registros"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
        Numerico(8, 13, QStringLiteral("valor dos títulos"), [](C c) { return TextoCentavos(c.execucao.VlrRegsCobranca); }, true),
        Zeros(21, 374),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return r;
}

// ----- Returns

QList<CampoRetorno> campos400Santander()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Starts from the value fields common to CNAB 400 returns and adds the bank's own. Positions
    // count from 1, unlike the columns given to mid() in the readers.
    QList<CampoRetorno> c = CamposValores400();
    // Order matters for the interest: position 202 assigns ValorMoraJuros and 267 adds to it, so
    // 1.00 and 0.50 give 1.50. Placed the other way round, the assignment would erase the added
    // part. For the acceptance, whatever is not "N" counts as yes.
    c += QList<CampoRetorno>{
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {108, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {63, 7, L::Texto, false, [](T &t, const V &v, R &r) { t.setNossoNumeroComLargura(v.texto, r.TamanhoNossoNumero); }},
        {174, 2, L::Inteiro, false, [](T &t, const V &v, R &) { t.EspecieDoc = RIDOzBancoSantander::CodEspecieDocToTipo(v.inteiro); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {189, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorOutrasDespesas = v.valor; }},
        {202, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros += v.valor; }},
        {294, 1, L::Texto, false, [](T &t, const V &v, R &) { t.Aceite = v.texto == QLatin1String("N") ? atNao : atSim; }},
        {296, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
        {302, 36, L::Texto, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
    };
    return c;
}

QList<CampoRetorno> camposT240Santander()
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The title's number and the payer's registration are left out because their width or column
    // varies from case to case; LerRetorno240 takes them straight from the line.
    return {
        {54, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {55, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {70, 8, L::DataDDMMAAAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {78, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {101, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {144, 40, L::Aparado, false, [](T &t, const V &v, R &) { t.Sacado().NomeSacado = v.texto; }},
        {194, 15, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
    };
}


std::shared_ptr<const DeclaracaoBanco> montarDeclaracaoSantander()
{
    auto d = std::make_shared<DeclaracaoBanco>();
    PerfilBanco &p = d->perfil;
    p.Classe = QStringLiteral("RIDOzBancoSantander");
    p.Numero = 33;
    p.Digito = 7;
    p.Nome = QStringLiteral("BANCO SANTANDER");
    // Twelve digits without the check digit. LerRetorno240 reads this width, or 13 when the digit
    // is wanted too.
    p.TamanhoMaximoNossoNum = 12;
    p.TamanhoCarteira = 3;
    p.CodigosMoraAceitos = QStringLiteral("123456");
    // The return readers pad the account to this width with zeros before validating it, so
    // changing it alters what they compare.
    p.TamanhoConta = 11;
    p.LayoutVersaoArquivo = 40;
    p.LayoutVersaoLote = 30;
    p.DensidadeGravacao = QStringLiteral("0");
    p.ModuloMultiplicadorFinal = 9;

    RegraDigito r;
    // Remainders 0 and 1 both give "0", so the digit is always numeric and can be joined to the
    // number in segment P and in the free field.
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("0")}};
    d->digitoNossoNumero = r;
    // In CNAB 400 just the last 7 digits count, as only those are sent. Number 000012345678 is
    // computed over 2345678 there and over all 12 digits otherwise, so the digit of a title
    // follows the layout in use.
    d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        return b.LayoutAtual() == c400 ? t->NossoNumero().right(7).rightJustified(7, u'0') : t->NossoNumero();
    };
    d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
        // The number field is meant for print and has a blank before the digit; OnlyNumber removes
        // it before the free field is put together.
        return RIDOzBancoSantander::CampoLivre(b.Cedente(), OnlyNumber(campoNossoNumeroSantander(b, *t)));
    };
    // Providers are found by name: a misspelled key still compiles, so key and caller have to
    // change together.
    d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return campoNossoNumeroSantander(b, *t); });
    d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
        return RIDOzBancoSantander::CarteiraEfetiva(*t);
    });
    d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
        // Gives the form agency-digit/code, for example "1234-5/7654321".
        const RIDOzCedente &c = b.Cedente();
        return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + c.CodigoCedente;
    });
    d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return especieSantander(b, *t); });
    d->provedores.insert(QStringLiteral("DefineCaracTitulo"), [](const RIDOzBancoClass &, const RIDOzTitulo *t) {
        // Three kinds of title share code 5; a kind that is not listed is sent as 1.
        switch (t->CaracTitulo) {
        case tcCaucionada: return QStringLiteral("3");
        case tcDescontada: return QStringLiteral("4");
        case tcVinculada: case tcDireta: case tcSimplesRapComReg: return QStringLiteral("5");
        case tcCaucionadaRapComReg: return QStringLiteral("6");
        default: return QStringLiteral("1");
        }
    });
    d->tabela = TabelaCodigos::Embutida(QStringLiteral("santander"));

    // GerarRegistroTransacao400 picks the detail records by index: 0 must remain the title and 1
    // the record of its first message.
    d->layouts.append(LayoutEscrito(c400, {detalhe400Santander(), mensagem400Santander(0)}, {cabecalho400Santander()}, {rodape400Santander()}));
    LayoutBanco l240 =
        LayoutEscrito(c240, {segmentoPSantander(), segmentoQSantander(), segmentoRSantander(), segmentoYSantander(), segmentoSSantander()}, cabecalho240Santander(), rodape240Santander());
    // Segment T opens a title in a return, while U and Y complete it. The two field lists below
    // serve T and U; Y is handled by hand in LerRetorno240.
    l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("UY"));
    l240.retornoDetalhe = camposT240Santander();
    l240.retornoComplemento = CamposSegmentoU240();
    d->layouts.append(l240);
    return d;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoSantander()
{
    // Built on the first call and then shared. Nothing of a particular beneficiary may be stored
    // in it: the callbacks receive the bank and the title each time instead.
    static const std::shared_ptr<const DeclaracaoBanco> d = montarDeclaracaoSantander();
    return d;
}

}  // namespace

void RegistrarBancoSantander()
{
    // Ties the code cobSantander to a factory, so each request gets a new object that is built
    // with the owner passed in.
    RegistrarBanco(cobSantander, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoSantander>(b); });
}

QString RIDOzBancoSantander::CampoLivre(const RIDOzCedente &c, const QString &nossoNumeroComDigito)
{
    // Always 25 characters: 9, code 7, number with digit 13, a zero, modality 3. Code 1234567,
    // number 0000000001234 and modality 101 give 9123456700000000012340101. Longer texts lose
    // their right end, shorter ones gain zeros on the left.
    return QStringLiteral("9") + c.CodigoCedente.trimmed().rightJustified(7, u'0').left(7) + nossoNumeroComDigito.rightJustified(13, u'0').left(13) + u'0' +
           c.Modalidade.trimmed().rightJustified(3, u'0').left(3);
}

RIDOzBancoSantander::RIDOzBancoSantander(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoSantander()) {}

QString RIDOzBancoSantander::CarteiraEfetiva(const RIDOzTitulo &t)
{
    bool ok = false;
    // Compared as a number, so "5", "05" and "005" all become 101. A wallet that is not numeric
    // converts to 0 and, like the other values, is returned unchanged.
    switch (t.Carteira().trimmed().toInt(&ok)) {
    case 4: return QStringLiteral("102");
    case 5: return QStringLiteral("101");
    case 6: return QStringLiteral("201");
    default: return t.Carteira();
    }
}

QString RIDOzBancoSantander::DefineCarteira(const RIDOzTitulo &t) const
{
    // Works on the effective wallet, so a title with "5" is treated as 101. That one becomes 1 if
    // the bank issues the slip and 5 if not, which in turn decides whether the CNAB 400 detail
    // shows the agency. Beyond 201 and 102 the first character is used, or 0 for an empty wallet.
    const QString k = CarteiraEfetiva(t);
    const bool k101 = k == QLatin1String("101") || k == QLatin1String("005");
    if (Cedente().ResponEmissao == tbBancoEmite && k101) return QStringLiteral("1");
    if (k101) return QStringLiteral("5");
    if (k == QLatin1String("201") || k == QLatin1String("006")) return QStringLiteral("6");
    if (k == QLatin1String("102") || k == QLatin1String("004")) return QStringLiteral("4");
    return k.isEmpty() ? QStringLiteral("0") : k.left(1);
}

QString RIDOzBancoSantander::CodEspecieDocToTipo(int codigo)
{
    // Serves the CNAB 400 return. A code missing from the table gives an empty species, which
    // replaces what the title had.
    static const QHash<int, QString> m = {{1, "DM"}, {2, "NP"}, {3, "NS"}, {5, "RC"}, {6, "DS"}, {7, "LS"}, {8, "BDP"}, {19, "BCC"}};
    return m.value(codigo);
}

RIDOzBancoSantander::Instrucoes RIDOzBancoSantander::InstrucoesDoTitulo(const RIDOzTitulo &t) const
{
    // Works on trimmed copies, so the title keeps the instructions it was given. The result holds
    // both instructions and a text whose form depends on the layout: four characters for segment
    // P, or just the days for CNAB 400.
    Instrucoes r{QString(), t.Instrucao1.trimmed(), t.Instrucao2.trimmed()};
    if (LayoutAtual() == c240) {
        QString dias = QStringLiteral("00");
        // Protest needs both a date and a positive number of days. A first instruction outside the
        // accepted codes is replaced by the type derived from the title, not refused. Five days
        // with instruction 1 and an empty second one give "1" + "05" + "2" = "1052".
        if (t.DataProtesto() > TDateTime() && t.DiasDeProtesto() > 0) {
            if (!QStringList{"0", "1", "2", "3", "9"}.contains(r.instrucao1)) r.instrucao1 = DefineTipoDiasProtesto(t);
            dias = QString::number(t.DiasDeProtesto()).rightJustified(2, u'0');
            // One hundred days or more would push the write-off code out of its column, so the
            // title is refused by name instead of being cut.
            if (dias.size() > 2)
                throw Exception(QStringLiteral("%1: o prazo de protesto de %2 dias não cabe nas 2 posições do segmento P")
                                    .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t))).arg(t.DiasDeProtesto()));
        } else {
            // Without protest a typed first instruction is dropped, and the text begins with
            // "000".
            r.instrucao1 = QStringLiteral("0");
        }
        // An empty write-off code becomes 2, while one that was typed must be 1, 2 or 3.
        if (r.instrucao2.isEmpty()) r.instrucao2 = QStringLiteral("2");
        else if (!QStringList{"1", "2", "3"}.contains(r.instrucao2))
            throw Exception(QStringLiteral("Código de Baixa/Devolução informado incorretamente!"));
        r.texto = r.instrucao1 + dias + r.instrucao2;
        return r;
    }
    // In CNAB 400 the protest date must fall after the due date. If it does not, the term is "00"
    // and the instructions stay as typed.
    if (!(t.DataProtesto() > TDateTime()) || !(t.DataProtesto() > t.Vencimento())) {
        r.texto = QStringLiteral("00");
        return r;
    }
    r.texto = QString::number(DiasEntre(t.Vencimento(), t.DataProtesto()));
    // A term needs instruction 06 in one of the two places. It goes in the first when that is
    // empty, and otherwise in the second, replacing what was there: "02" and "08" become "02" and
    // "06".
    if (r.instrucao1 != QLatin1String("06") && r.instrucao2 != QLatin1String("06")) {
        if (!r.instrucao1.isEmpty()) r.instrucao2 = QStringLiteral("06");
        else r.instrucao1 = QStringLiteral("06");
    }
    return r;
}

QString RIDOzBancoSantander::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // Each layout has its own motive table, loaded once for all instances. The layout in use picks
    // the table, so it must match the file being read.
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("santander240"));
    static const auto t400 = TabelaCodigos::Embutida(QStringLiteral("santander400"));
    return LayoutAtual() == c240 ? DescricaoMotivo(*t240, tipo, codigo) : DescricaoMotivo(*t400, tipo, codigo, 3);
}

void RIDOzBancoSantander::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    const ContextoRegistro ctx = Contexto(&t, execucao, 0);
    // Each record is composed and appended before the next one is composed. The records ask for
    // their sequence number at that moment, so composing several ahead would break the numbering.
    execucao.Entradas().append(Layout(c400)->detalhe[0].montar(ctx));
    // The layout holds the record for the first message only; those for later lines are built as
    // needed, with their own index. A title without messages produces just its detail.
    for (int i = 0; i < t.Mensagem.size(); ++i) execucao.Entradas().append(i == 0 ? Layout(c400)->detalhe[1].montar(ctx) : mensagem400Santander(i).montar(ctx));
    // Counted once per title, however many message records follow it.
    execucao.ContarTitulo(t);
}

void RIDOzBancoSantander::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    const int banco = LeituraRetorno::Inteiro(linhas.value(0).mid(76, 3), -1);
    // Two bank numbers are accepted in this layout, 33 and 353, whereas LerRetorno240 takes 33
    // alone.
    if (banco != 33 && banco != 353)
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    const QString header = linhas.value(0), primeiro = linhas.value(1);
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    ca.Nome = header.mid(46, 30).trimmed();
    // The header date serves both as file date and as credit date. If it is zeros or blanks, both
    // keep their earlier value.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(94, 6));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(391, 3));
    // Agency and account come from the first line after the header, not from the header itself.
    // The account is 8 digits plus the character at position 384: "00123456" and "7" make
    // "001234567", padded to 11 as "00001234567".
    ca.Agencia = primeiro.mid(17, 4).trimmed();
    ca.Conta = OnlyNumber(primeiro.mid(21, 8).trimmed() + primeiro.mid(383, 1)).rightJustified(Perfil().TamanhoConta, u'0');
    ca.ContaDigito = primeiro.mid(384, 1);
    ca.AgenciaDigito = Cedente().AgenciaDigito;  // the file has none
    const bool pessoa = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1;
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    ca.CNPJCPF = pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    ca.CodigoCedente = header.mid(108, 9).trimmed();
    // With two lines or fewer there is no room for a title between header and trailer, so the
    // columns read above as a registration are not passed on for checking.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, linhas.size() > 2 ? ca.CNPJCPF : QString());

    static const QList<CampoRetorno> campos = campos400Santander();
    LerDetalhes400(leitura, [](const QString &l) { return l.startsWith(u'1'); }, [&](RIDOzTitulo &t, const QString &linha) {
        LerCampos(campos, linha, t, leitura);
        // Must come before the motives: the type it sets is part of the key by which descriptions
        // are looked up and kept.
        DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(108, 2)), t, leitura);
        const QStringView v(linha);
        if (LeituraRetorno::Inteiro(v.mid(134, 2)) > 0) {
            // The codes and texts as the titles before had them: a file repeats its few motives.
            static const char casas[3] = {}, descricoes = 0;
            const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
            // Three motives of three characters start at columns 136, 139 and 142, and (p - 136) /
            // 3 turns these into slots 0, 1 and 2. A further motive would need a larger casas
            // array. Only blank slots are skipped.
            for (int p = 136; p <= 142; p += 3) {
                const QStringView m = v.mid(p, 3);
                if (m.trimmed().isEmpty()) continue;
                const int codigo = LeituraRetorno::Inteiro(m);
                t.MotivoRejeicaoComando.append(leitura.TextoDoCampo(&casas[(p - 136) / 3], m));
                // The address of a static serves as the key of the stored text, together with
                // occurrence and motive, since one motive code can read differently under another
                // occurrence.
                t.DescricaoMotivoRejeicaoComando.append(
                    leitura.TextoGuardado(&descricoes, tipo, codigo, [&] { return CodMotivoRejeicaoToDescricao(tipo, codigo); }));
            }
        }
    });
}

void RIDOzBancoSantander::LerRetorno240(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    leitura.LinhaAtual = 1;
    if (LeituraRetorno::Inteiro(linhas.value(0).mid(0, 3), -1) != 33)
        throw Exception(leitura.Boleto().NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do banco\r\n") + NomeNasMensagens());
    const QString header = linhas.value(0);
    CedenteArquivo &ca = leitura.Cedente;
    ca.lido = true;
    // The return header has agency, account and their digits in separate columns, so unlike CNAB
    // 400 the agency digit is read from the file and everything can be validated before the first
    // title.
    ca.CodigoCedente = header.mid(52, 9).trimmed();
    ca.Nome = header.mid(72, 30).trimmed();
    ca.Agencia = header.mid(32, 4).trimmed();
    ca.AgenciaDigito = header.mid(36, 1).trimmed();
    ca.Conta = OnlyNumber(header.mid(37, 9)).rightJustified(Perfil().TamanhoConta, u'0');
    ca.ContaDigito = header.mid(46, 1);
    const bool pessoa = LeituraRetorno::Inteiro(header.mid(16, 1)) == 1;
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    // The registration ends at column 31 in both cases: a CPF is the last 11 digits and a CNPJ the
    // last 14, so only the start differs.
    ca.CNPJCPF = pessoa ? header.mid(21, 11) : header.mid(18, 14);
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, ca.CNPJCPF);
    leitura.DataArquivo = LeituraRetorno::DataDDMMAAAA(header.mid(143, 8));
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(157, 6));

    const LayoutBanco &l = *Layout(c240);
    // The thirteenth character is the check digit, taken into the number only when the complete
    // number was asked for. The same width is used to cut the line and to store the number.
    const int largura = Boleto().LerNossoNumeroCompleto ? 13 : 12;
    // Positions 209 to 218 are read as motives only for these movements; for the rest they are
    // ignored.
    static const QStringList comMotivos = {"03", "06", "09", "17", "26", "30"};
    LerSegmentos240(leitura, l.seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(l.retornoDetalhe, linha, t, leitura);
            t.setNossoNumeroComLargura(linha.mid(40, largura), largura);
            // The payer's registration ends at column 142 for both types, so a CPF starts at 132
            // and a company's number, 15 positions wide, at 128.
            if (linha.mid(127, 1) == QLatin1String("1")) {
                t.Sacado().Pessoa = pFisica;
                t.Sacado().CNPJCPF = linha.mid(132, 11).trimmed();
            } else {
                t.Sacado().Pessoa = pJuridica;
                t.Sacado().CNPJCPF = linha.mid(128, 15).trimmed();
            }
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            if (!comMotivos.contains(linha.mid(15, 2))) return;
            // Five codes of two characters, at columns 208 to 216. A code that is blank or "00" is
            // skipped and the search goes on, so a gap between codes does no harm.
            for (int p = 208; p <= 216; p += 2) {
                const QString m = linha.mid(p, 2);
                if (LeituraRetorno::Inteiro(m) <= 0) continue;
                t.MotivoRejeicaoComando.append(m);
                t.DescricaoMotivoRejeicaoComando.append(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, LeituraRetorno::Inteiro(m)));
            }
        },
        [&](RIDOzTitulo &t, const QString &linha) {
            // Column 13 holds the segment letter. The selector lets only U and Y reach this point,
            // so what is not U is a Y segment.
            if (linha[13] == u'U') {
                LerCampos(l.retornoComplemento, linha, t, leitura);
                return;
            }
            // Y segments come in several kinds; only 03 carries the PIX key and txid, and the
            // others are passed over without a warning.
            if (linha.mid(17, 2) != QLatin1String("03")) return;
            try {
                t.QrCode().PIXQRCodeDinamico(linha.mid(81, 77).trimmed(), linha.mid(158, 35).trimmed(), t);
            } catch (const Exception &e) {
                // An incomplete PIX segment does not end the file: the title keeps no QR code.
                leitura.Avisar(leitura.LinhaAtual, QStringLiteral("segmento Y (PIX) do título %1 ignorado: %2").arg(t.NossoNumero(), e.Message()));
            }
        });
}

// Lets a derived bank keep these readers and rules with a declaration of its own. Unless it
// overrides the methods concerned, that declaration needs a CNAB 400 layout with the title at
// detail 0 and the first message at 1, and a CNAB 240 layout with a segment selector and return
// fields.
RIDOzBancoSantander::RIDOzBancoSantander(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoClass(owner, std::move(declaracao))
{
}

// These four give access to the CNAB 400 records so that another declaration can be composed from
// them. They build a new copy on each call, so a caller may change fields without touching
// Santander's own layout.
RegistroCnab RIDOzBancoSantander::Cabecalho400() { return cabecalho400Santander(); }
// Its wallet, agency and instruction fields cast the bank to RIDOzBancoSantander, so this record
// suits only classes derived from it.
RegistroCnab RIDOzBancoSantander::Detalhe400() { return detalhe400Santander(); }
RegistroCnab RIDOzBancoSantander::Mensagem400(int linha) { return mensagem400Santander(linha); }
RegistroCnab RIDOzBancoSantander::Rodape400() { return rodape400Santander(); }
