#include "banking/banks/bancocredisis.h"

#include "banking/banks/bancobrasil.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;
using VIRaUtil::TiraAcentos;

namespace {

using C = const ContextoRegistro &;

const RIDOzBancoCredisis &credisis(C c) { return static_cast<const RIDOzBancoCredisis &>(c.banco); }
QString convenioCredisis(C c) { return c.cedente.Convenio.trimmed(); }
bool sete400Credisis(C c) { return convenioCredisis(c).size() > 6; }
QString movimentoCredisis(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }
QString digitoContaCredisis(C c) { return c.cedente.ContaDigito.trimmed().isEmpty() ? QStringLiteral("0") : c.cedente.ContaDigito.trimmed().left(1); }
QString inscricao240Credisis(C c) { return c.cedente.TipoInscricao() == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); }
bool protestoDepoisCredisis(const RIDOzTitulo &t) { return t.DataProtesto() > TDateTime() && t.DataProtesto() > t.Vencimento(); }
bool multaCredisis(const RIDOzTitulo &t) { return t.PercentualMulta > Decimal(); }
QString doisCredisis(const QString &s) { return s.trimmed().rightJustified(2, u'0'); }

// The species as the bank codes a few; any other as written.
QString especieCredisis(const QString &e, bool cnab240)
{
    static const QHash<QString, QString> m400 = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"ME", "21"}, {"NF", "23"}};
    static const QHash<QString, QString> m240 = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NE", "21"}, {"NF", "23"}};
    return (cnab240 ? m240 : m400).value(e, e);
}

int carteiraCredisis(C c)
{
    bool ok = false;
    const int k = c.titulo->Carteira().trimmed().toInt(&ok);
    if (!ok) throw RecusaTitulo(c, QStringLiteral("a carteira \"%1\" não é um número").arg(c.titulo->Carteira()));
    return k;
}

// Carteiras 11, 31 and 51, and 12, 15 and 17 the bank issues, go without a number: the bank's.
bool bancoNumeraCredisis(C c)
{
    const int k = carteiraCredisis(c);
    return k == 11 || k == 31 || k == 51 || ((k == 12 || k == 15 || k == 17) && c.cedente.ResponEmissao != tbCliEmite);
}

// ----- CNAB 400

RegistroCnab cabecalho400Credisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 400: header"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Texto(12, 15, QStringLiteral("serviço"), [](C) { return QStringLiteral("COBRANCA"); }),
        Numerico(27, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(31, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(32, 8, QStringLiteral("conta"), [](C c) { return QString::number(OnlyNumber(c.cedente.Conta()).toLongLong()); }, true),
        Texto(40, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Numerico(41, 6, QStringLiteral("convênio"), [](C c) { return sete400Credisis(c) ? QString() : convenioCredisis(c); }, true),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Fixo(77, 3, QStringLiteral("097")),
        Texto(80, 15, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("097CENTRALCRED"); }),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyy")); }),
        Numerico(101, 7, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Brancos(108, 22),
        CampoRegistro{130, 7, FormatoCampo::Brancos, QStringLiteral("convênio de sete dígitos"), [](C c) {
            return sete400Credisis(c) ? convenioCredisis(c).rightJustified(7, u'0') : QString(); }, {}, true},
        Brancos(137, 258), Fixo(395, 6, QStringLiteral("000001")),
    };
    return r;
}

// Protest instruction and days: no protest "07"; three to five days their own code; any other count
// "06" and the days. A title whose first instruction is another code keeps its two instructions.
struct ProtestoCredisis { QString instrucao, dias; };
ProtestoCredisis protestoCredisis(const RIDOzTitulo &t)
{
    const QString i1 = t.Instrucao1.trimmed(), i2 = doisCredisis(t.Instrucao2);
    if (!protestoDepoisCredisis(t)) return {QStringLiteral("07") + i2, QString()};
    const int n = DiasEntre(t.Vencimento(), t.DataProtesto());
    const QString proprio = n >= 3 && n <= 5 ? QString::number(n).rightJustified(2, u'0') : QStringLiteral("06");
    if (!i1.isEmpty() && i1.rightJustified(2, u'0') != proprio) return {doisCredisis(i1) + i2, QString()};
    return {proprio + i2, proprio == QLatin1String("06") ? QString::number(n).rightJustified(2, u'0') : QString()};
}

// Positions 1 to 31 of both detail forms.
QList<CampoRegistro> inicioDetalheCredisis(const QString &tipo)
{
    return {
        Fixo(1, 1, tipo),
        Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return c.cedente.TipoInscricao() == pFisica ? QStringLiteral("01") : QStringLiteral("02"); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 4, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(22, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(23, 8, QStringLiteral("conta"), [](C c) { return QString::number(OnlyNumber(c.cedente.Conta()).toLongLong()); }, true),
        Texto(31, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
    };
}

// Positions 102 to 400 of both detail forms.
QList<CampoRegistro> fimDetalheCredisis()
{
    QList<CampoRegistro> f = {
        Texto(102, 5, QStringLiteral("característica"), [](C c) {
            const int k = carteiraCredisis(c);
            if (k != 11 && k != 17) return QString();
            switch (c.cedente.CaracTitulo) {
            case tcVinculada: return QStringLiteral("02VIN");
            case tcDescontada: return QStringLiteral("04DSC");
            case tcVendor: return QStringLiteral("08VDR");
            default: return QString();
            } }),
        CampoRegistro{107, 2, FormatoCampo::Brancos, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, {}, true},
        Texto(109, 2, QStringLiteral("movimento"), movimentoCredisis),
        CampoRegistro{111, 10, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return Data6OuZeros(c.titulo->Vencimento()); }),
        Numerico(127, 13, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Fixo(140, 7, QStringLiteral("0010000")), Brancos(147, 1),
        CampoRegistro{148, 2, FormatoCampo::Zeros, QStringLiteral("espécie"), [](C c) { return especieCredisis(c.titulo->EspecieDoc, false); }, {}, true},
        Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return Data6OuZeros(c.titulo->DataDocumento); }),
        // the title keeps its instructions
        CampoRegistro{157, 4, FormatoCampo::Brancos, QStringLiteral("instruções"), [](C c) { return protestoCredisis(*c.titulo).instrucao; }, {}, true},
        Numerico(161, 13, QStringLiteral("juros"), [](C c) {
            return c.titulo->ValorMoraJuros > Currency() ? TextoCentavos(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            if (!(t.ValorDesconto > Currency())) return QStringLiteral("000000");
            return t.DataDesconto > TDateTime::encodeDate(2000, 1, 1) ? Data6OuZeros(t.DataDesconto) : QStringLiteral("777777"); }),
    };
    f += DescontoIofAbatimento400();
    f += Pagador400();
    f += QList<CampoRegistro>{
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return QStringList{s.Logradouro.trimmed(), s.Numero.trimmed(), s.Complemento.trimmed()}.join(QStringLiteral(", ")); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro.trimmed(); }),
        CampoRegistro{327, 8, FormatoCampo::Direita, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, true},
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade.trimmed(); }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 40, QStringLiteral("mensagem"), [](C c) { return c.titulo->Mensagem.value(0); }),
        Texto(392, 2, QStringLiteral("dias de protesto"), [](C c) { return protestoCredisis(*c.titulo).dias; }),
        Brancos(394, 1),
        Sequencia400(),
    };
    return f;
}

QString nossoNumero400Credisis(C c) { return bancoNumeraCredisis(c) ? QString() : credisis(c).FormataNossoNumero(*c.titulo); }

RegistroCnab detalhe400Credisis(bool sete)
{
    RegistroCnab r{sete ? QStringLiteral("CrediSIS 400: detalhe 7") : QStringLiteral("CrediSIS 400: detalhe 1"), 400, true,
                   inicioDetalheCredisis(sete ? QStringLiteral("7") : QStringLiteral("1")), {}};
    if (sete) {
        r.campos += QList<CampoRegistro>{
            CampoRegistro{32, 7, FormatoCampo::Direita, QStringLiteral("convênio"), convenioCredisis, {}, true},
            Texto(39, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
            Numerico(64, 17, QStringLiteral("nosso número"), nossoNumero400Credisis, true),
            Fixo(81, 4, QStringLiteral("0000")), Brancos(85, 7),
            Numerico(92, 3, QStringLiteral("modalidade"), [](C c) { return c.cedente.Modalidade.trimmed(); }, true),
            Zeros(95, 7),
        };
        r.escrever = sete400Credisis;
    } else {
        r.campos += QList<CampoRegistro>{
            CampoRegistro{32, 6, FormatoCampo::Direita, QStringLiteral("convênio"), convenioCredisis, {}, true},
            Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
            CampoRegistro{63, 11, FormatoCampo::Direita, QStringLiteral("nosso número"), [](C c) {
                return bancoNumeraCredisis(c) ? QString(11, u'0') : nossoNumero400Credisis(c); }, {}, true},
            Texto(74, 1, QStringLiteral("dígito do nosso número"), [](C c) { return bancoNumeraCredisis(c) ? QString() : c.banco.CalcularDigitoVerificador(*c.titulo); }),
            Fixo(75, 4, QStringLiteral("0000")), Brancos(79, 7),
            Numerico(86, 3, QStringLiteral("modalidade"), [](C c) { return c.cedente.Modalidade.trimmed(); }, true),
            Zeros(89, 13),
        };
        r.escrever = [](C c) { return !sete400Credisis(c); };
    }
    r.campos += fimDetalheCredisis();
    return r;
}

// The fine of the title after its detail: "1" an amount, "2" a rate, "9" none; dated by its own date.
RegistroCnab multa400Credisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 400: multa"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 3, QStringLiteral("599")),
        Texto(4, 1, QStringLiteral("código da multa"), [](C c) {
            if (!multaCredisis(*c.titulo)) return QStringLiteral("9");
            return c.titulo->MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
        Texto(5, 6, QStringLiteral("data da multa"), [](C c) { return multaCredisis(*c.titulo) ? Data6OuZeros(c.titulo->DataMulta) : QStringLiteral("000000"); }),
        Numerico(11, 12, QStringLiteral("multa"), [](C c) { return multaCredisis(*c.titulo) ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
        Brancos(23, 372),
        Sequencia400(),
    };
    return r;
}

RegistroCnab trailer400Credisis() { return Trailer400Simples(QStringLiteral("CrediSIS 400: trailer")); }

// ----- CNAB 240

// The file header's name upper-cased without accents, the lot header's as held.
QList<CampoRegistro> beneficiario240Credisis(int inicio, int larguraCnpj, bool nomeMaiusculo)
{
    const int a = inicio + 1 + larguraCnpj;
    return {
        Texto(inicio, 1, QStringLiteral("tipo de inscrição"), inscricao240Credisis),
        Numerico(inicio + 1, larguraCnpj, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(a, 20, QStringLiteral("convênio"), convenioCredisis, true),
        Numerico(a + 20, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(a + 25, 1),
        Numerico(a + 26, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(a + 38, 1, QStringLiteral("dígito da conta"), digitoContaCredisis),
        Brancos(a + 39, 1),
        nomeMaiusculo ? Texto(a + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return TiraAcentos(c.cedente.Nome).toUpper(); })
                      : Texto(a + 40, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
    };
}

QList<RegistroCnab> cabecalho240Credisis()
{
    RegistroCnab a{QStringLiteral("CrediSIS 240: header de arquivo"), 240, false, {Fixo(1, 8, QStringLiteral("09700000")), Brancos(9, 9)}, {}};
    a.campos += beneficiario240Credisis(18, 14, true);
    a.campos += QList<CampoRegistro>{
        Texto(103, 30, QStringLiteral("nome do banco"), [](C) { return QStringLiteral("097CENTRALCREDI"); }), Brancos(133, 10),
        Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("ddMMyyyy")); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Fixo(164, 3, QStringLiteral("101")), Brancos(167, 56), Fixo(223, 3, QStringLiteral("CSP")), Brancos(226, 15),
    };
    RegistroCnab l{QStringLiteral("CrediSIS 240: header de lote"), 240, false, {Fixo(1, 17, QStringLiteral("09700011R01  060 "))}, {}};
    l.campos += beneficiario240Credisis(18, 15, false);
    l.campos += Brancos(104, 80);
    l.campos += NumeroDataRemessa240();
    l.campos += Brancos(200, 41);
    return {a, l};
}

QList<CampoRegistro> inicioSegmentoCredisis(const QString &letra, int k)
{
    return InicioSegmentoDoTitulo240(QStringLiteral("09700013"), letra, k, movimentoCredisis);
}

QString emissaoCredisis(C c)
{
    switch (c.cedente.ResponEmissao) {
    case tbCliEmite: return QStringLiteral("22");
    case tbBancoEmite: return QStringLiteral("11");
    case tbBancoReemite: return QStringLiteral("41");
    case tbBancoNaoReemite: return QStringLiteral("52");
    default:
        throw RecusaTitulo(c, QStringLiteral("a emissão %1 não tem código no CNAB 240 do CrediSIS").arg(NomeMembro(c.cedente.ResponEmissao)));
    }
}

// An amount in cents in 13 and "00".
QString centavos13Credisis(Currency v) { return v > Currency() ? TextoCentavos(v).rightJustified(13, u'0') + QStringLiteral("00") : QString(); }

RegistroCnab segmentoPCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento P"), 240, false, inicioSegmentoCredisis(QStringLiteral("P"), 1), {}};
    r.campos += QList<CampoRegistro>{
        Numerico(18, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(23, 1),
        Numerico(24, 12, QStringLiteral("conta"), [](C c) { return OnlyNumber(c.cedente.Conta()); }, true),
        Texto(36, 1, QStringLiteral("dígito da conta"), digitoContaCredisis),
        Brancos(37, 1),
        CampoRegistro{38, 20, FormatoCampo::Brancos, QStringLiteral("nosso número"), [](C c) { return credisis(c).NossoNumero20(*c.titulo); }, {}, true},
        Fixo(58, 2, QStringLiteral("11")), Brancos(60, 1),
        Texto(61, 2, QStringLiteral("emissão"), emissaoCredisis),
        CampoRegistro{63, 15, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }, {}, true},
        Texto(78, 8, QStringLiteral("vencimento"), [](C c) { return Data8OuZeros(c.titulo->Vencimento()); }),
        Numerico(86, 15, QStringLiteral("valor"), [](C c) { return TextoCentavos(c.titulo->ValorDocumento()); }, true),
        Numerico(101, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Brancos(106, 1),
        // the species coded in the record; the title keeps its own
        CampoRegistro{107, 2, FormatoCampo::Brancos, QStringLiteral("espécie"), [](C c) { return especieCredisis(c.titulo->EspecieDoc, true); }, {}, true},
        Texto(109, 1, QStringLiteral("aceite"), [](C c) { return c.titulo->Aceite == atSim ? QStringLiteral("A") : QStringLiteral("N"); }),
        Texto(110, 8, QStringLiteral("data do documento"), [](C c) { return Data8OuZeros(c.titulo->DataDocumento); }),
        Texto(118, 1, QStringLiteral("código dos juros"), [](C c) { return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(119, 8, QStringLiteral("data dos juros"), [](C c) {
            return c.titulo->ValorMoraJuros > Currency() ? Data8OuZeros(c.titulo->DataMoraJuros) : QStringLiteral("00000000"); }),
        // an amount a day (a rate the title holds is turned into one)
        Numerico(127, 15, QStringLiteral("juros"), [](C c) {
            return c.titulo->ValorMoraJuros > Currency() ? centavos13Credisis(RIDOzBancoClass::ValorMoraJurosDia(*c.titulo)) : QString(); }, true),
        Texto(142, 1, QStringLiteral("código do desconto"), [](C c) {
            if (!(c.titulo->ValorDesconto > Currency())) return QStringLiteral("0");
            return c.titulo->DataDesconto > TDateTime() ? QStringLiteral("1") : QStringLiteral("3"); }),
        Texto(143, 8, QStringLiteral("data do desconto"), [](C c) {
            return c.titulo->ValorDesconto > Currency() ? Data8OuZeros(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        Numerico(151, 15, QStringLiteral("desconto"), [](C c) { return centavos13Credisis(c.titulo->ValorDesconto); }, true),
        Brancos(166, 30),
        Texto(196, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(221, 1, QStringLiteral("código do protesto"), [](C c) {
            if (!(c.titulo->DataProtesto() > TDateTime())) return QStringLiteral("3");
            return c.titulo->TipoDiasProtesto() == diUteis ? QStringLiteral("2") : QStringLiteral("1"); }),
        Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            return protestoDepoisCredisis(t) ? QString::number(DiasEntre(t.Vencimento(), t.DataProtesto())) : QString(); }, true),
        Brancos(224, 4), Fixo(228, 2, QStringLiteral("09")), Brancos(230, 11),
    };
    return r;
}

RegistroCnab segmentoQCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento Q"), 240, false, inicioSegmentoCredisis(QStringLiteral("Q"), 2), {}};
    r.campos += CamposPagadorQ240([](C c) { return c.titulo->Sacado().Pessoa == pJuridica ? QStringLiteral("2") : QStringLiteral("1"); });
    r.campos += QList<CampoRegistro>{
        Brancos(154, 56), Fixo(210, 3, QStringLiteral("097")),
        CampoRegistro{213, 20, FormatoCampo::Brancos, QStringLiteral("nosso número"), [](C c) { return credisis(c).NossoNumero20(*c.titulo); }, {}, true},
        Brancos(233, 8),
    };
    // the CEP's five digits and its three, each zero-filled (a CEP of five: three zeros after it)
    return ComCampos(r, r.nome, {Texto(129, 8, QStringLiteral("CEP"), [](C c) {
        const QString d = OnlyNumber(c.titulo->Sacado().CEP);
        return d.left(5).rightJustified(5, u'0') + d.mid(5, 3).rightJustified(3, u'0'); })});
}

RegistroCnab segmentoRCredisis()
{
    RegistroCnab r{QStringLiteral("CrediSIS 240: segmento R"), 240, false, inicioSegmentoCredisis(QStringLiteral("R"), 3), {}};
    r.campos += QList<CampoRegistro>{
        Texto(18, 1, QStringLiteral("tipo do desconto 2"), [](C c) { return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2).left(1); }),
        Texto(19, 8, QStringLiteral("data do desconto 2"), [](C c) {
            return c.banco.TipoDescontoToString(c.titulo->TipoDesconto2).left(1) == QLatin1String("0") ? QStringLiteral("00000000")
                                                                                                         : Data8OuZeros(c.titulo->DataDesconto2); }),
        CampoRegistro{27, 15, FormatoCampo::Brancos, QStringLiteral("desconto 2"), [](C c) {
                          return c.titulo->ValorDesconto2 > Currency() ? TextoCentavos(c.titulo->ValorDesconto2).rightJustified(15, u'0') : QString(); },
                      {}, true},
        Fixo(42, 1, QStringLiteral("0")), Brancos(43, 23),
        Texto(66, 1, QStringLiteral("código da multa"), [](C c) {
            return multaCredisis(*c.titulo) && !c.titulo->MultaValorFixo ? QStringLiteral("2") : QStringLiteral("1"); }),
        Texto(67, 8, QStringLiteral("data da multa"), [](C c) { return multaCredisis(*c.titulo) ? Data8OuZeros(c.titulo->DataMulta) : QString(); }),
        Numerico(75, 15, QStringLiteral("multa"), [](C c) {
            return multaCredisis(*c.titulo) ? PercentualX100(c.titulo->PercentualMulta).rightJustified(13, u'0') + QStringLiteral("00") : QString(); }, true),
        Brancos(90, 10),
        Texto(100, 40, QStringLiteral("instrução 1"), [](C c) { return c.titulo->Instrucao1; }),
        Texto(140, 40, QStringLiteral("instrução 2"), [](C c) { return c.titulo->Instrucao2; }),
        Brancos(180, 61),
    };
    return r;
}

QList<RegistroCnab> rodape240Credisis()
{
    RegistroCnab l{QStringLiteral("CrediSIS 240: trailer de lote"), 240, false, {Fixo(1, 8, QStringLiteral("09700015")), Brancos(9, 9)}, {}};
    l.campos += QList<CampoRegistro>{
        Numerico(18, 6, QStringLiteral("registros do lote"), [](C c) { return QString::number(c.execucao.QtdRegsLote + 2); }, true),
        Zeros(24, 23), Brancos(47, 194),
    };
    RegistroCnab a{QStringLiteral("CrediSIS 240: trailer de arquivo"), 240, false, InicioTrailerArquivo240(QStringLiteral("09799999")), {}};
    a.campos += Brancos(30, 211);
    return {l, a};
}

// The shop's number in the CNAB 400 field of the read: after the convênio of up to four, in the
// last seven; of five or six, the last five; of seven, the last ten; a longer one, the field itself.
QString numeroDoTitulo400Credisis(const RIDOzBancoClass &b, const QString &digitos, const QString &)
{
    const int n = static_cast<int>(b.Cedente().Convenio.trimmed().size());
    return n <= 4 ? digitos.right(7) : n <= 6 ? digitos.right(5) : n == 7 ? digitos.right(10) : digitos;
}

std::shared_ptr<const DeclaracaoBanco> declaracaoCredisis()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoCredisis");
        p.Numero = 97;
        p.Digito = 3;
        p.Nome = QStringLiteral("CrediSIS");
        p.TamanhoMaximoNossoNum = 6;
        p.TamanhoConta = 12;
        p.TamanhoAgencia = 4;
        p.TamanhoCarteira = 2;
        p.CodigosMoraAceitos = QStringLiteral("123");
        // over the number as stored, weights 2 to 9 from the right; remainder 0 gives 1, 1 gives 0, else 11 - remainder (10 giving 1)
        RegraDigito r;
        r.porResto = {{0, QStringLiteral("1")}, {1, QStringLiteral("0")}, {10, QStringLiteral("1")}};
        d->digitoNossoNumero = r;
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return QStringLiteral("00000") + static_cast<const RIDOzBancoCredisis &>(b).NossoNumero20(*t);
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoCredisis &>(b).NossoNumero20(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return c.Agencia() + u'-' + c.AgenciaDigito + u'/' + QString::number(OnlyNumber(c.Conta()).toLongLong()) + u'-' + c.ContaDigito;
        });
        d->provedores.insert(QStringLiteral("MontarCampoCarteira"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const QString m = b.Cedente().Modalidade;
            return m.isEmpty() ? t->Carteira() : t->Carteira() + u'/' + m;
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("credisis"));
        LayoutBanco l400 = LayoutEscrito(c400, {detalhe400Credisis(true), detalhe400Credisis(false), multa400Credisis()}, {cabecalho400Credisis()},
                                         {trailer400Credisis()});
        l400.nossoNumeroRetorno.regra = numeroDoTitulo400Credisis;
        d->layouts.append(l400);
        LayoutBanco l240 = LayoutEscrito(c240, {segmentoPCredisis(), segmentoQCredisis(), segmentoRCredisis()}, cabecalho240Credisis(), rodape240Credisis());
        l240.seletor = SeletorSegmentos(QStringLiteral("T"), QStringLiteral("U"));
        d->layouts.append(l240);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoCredisis::RIDOzBancoCredisis(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoCredisis()) {}

QString RIDOzBancoCredisis::FormataNossoNumero(const RIDOzTitulo &t) const
{
    const QString conv = Cedente().Convenio.trimmed(), n = OnlyNumber(t.NossoNumero());
    if (conv.size() <= 4) return conv.rightJustified(4, u'0') + n.rightJustified(7, u'0');
    if (conv.size() <= 6) {
        // five of the number's digits travel: one more is refused, never cut
        const QString fora = n.size() > 5 ? n.left(n.size() - 5) : QString();
        if (fora.count(u'0') != fora.size())
            throw Exception(QStringLiteral("%1: o nosso número %2 não cabe nos 5 dígitos que o convênio %3 do %4 deixa a ele")
                                .arg(IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t)), n, conv, NomeNasMensagens()));
        return conv.rightJustified(6, u'0') + n.right(5).rightJustified(5, u'0');
    }
    if (conv.size() == 7) return conv + n.right(10).rightJustified(10, u'0');
    return n;
}

QString RIDOzBancoCredisis::NossoNumero20(const RIDOzTitulo &t) const
{
    const QString ident = IdentificarTitulo(&t, Boleto().ListadeBoletos().IndexOf(&t));
    const QString n = OnlyNumber(t.NossoNumero()), ag = OnlyNumber(Cedente().Agencia()), conv = OnlyNumber(Cedente().Convenio);
    if (n.isEmpty()) throw Exception(QStringLiteral("%1: o título não tem nosso número").arg(ident));
    const QString numero = QString::number(n.toLongLong());
    const auto recusar = [&](const QString &campo, const QString &valor, int largura) {
        throw Exception(QStringLiteral("%1: %2 \"%3\" não cabe nos %4 dígitos do nosso número do %5").arg(ident, campo, valor).arg(largura).arg(NomeNasMensagens()));
    };
    if (ag.size() > 4) recusar(QStringLiteral("a agência"), ag, 4);
    if (conv.size() > 6) recusar(QStringLiteral("o convênio"), conv, 6);
    if (numero.size() > 6) recusar(QStringLiteral("o número"), numero, 6);
    return QStringLiteral("097") + CalcularDigitoVerificador(t) + ag.rightJustified(4, u'0') + conv.rightJustified(6, u'0') + numero.rightJustified(6, u'0');
}

QString RIDOzBancoCredisis::TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const
{
    const QString codigo = OnlyNumber(TipoOcorrenciaToCod(tipo));
    if (codigo.isEmpty()) return {};
    bool achou = false;
    const QString texto = Tabela().Valor(TabelaCodigos::tDescricao, LayoutAtual(), QString::number(codigo.toInt()), &achou);
    return achou ? texto : QString();
}

QString RIDOzBancoCredisis::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // The layout's own groups first, then those of both layouts: a write-off's and a registration's.
    // The main table holds CNAB 400's groups, both layouts' and the tariffs, which are CNAB 240's.
    const QString chave = QString::number(codigo);
    if (LayoutAtual() != c240) return tipo == toRetornoDebitoTarifas ? QString() : Tabela().Motivo(tipo, chave);
    static const auto t240 = TabelaCodigos::Embutida(QStringLiteral("credisis-motivos240"));
    const QString proprio = t240->Motivo(tipo, chave);
    if (!proprio.isEmpty()) return proprio;
    switch (tipo) {
    case toRetornoBaixaAutomatica:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta:
        return codigo == 15 ? QStringLiteral("15-Título Excluído") : Tabela().Motivo(tipo, chave);
    case toRetornoRegistroConfirmado:
    case toRetornoDebitoTarifas:
        return Tabela().Motivo(tipo, chave);
    default:
        return {};
    }
}

// Banco do Brasil's two convênio forms: the field of 11 (63-73) under a convênio of up to six, the
// last ten of the field of 17 (71-80) under a longer one.
void RIDOzBancoCredisis::LerRetorno400(LeituraRetorno &leitura) const
{
    RIDOzBancoBrasil::FormasConvenio400 f;
    f.nossoNumero = [](RIDOzTitulo &t, const QString &linha, bool sete, const QString &) {
        t.setNossoNumeroComLargura(OnlyNumber(sete ? linha.mid(70, 10) : linha.mid(62, 11)), sete ? 20 : 11);
    };
    RIDOzBancoBrasil::LerRetornoConvenio400(*this, leitura, f);
}

void RIDOzBancoCredisis::LerRetorno240(LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    CedenteArquivo &ca = LerCabecalhoRetorno240(*this, leitura);
    const QString header = leitura.Linhas().value(0);
    ca.CNPJCPF = OnlyNumber(header.mid(18, 14));
    QString convenio = header.mid(32, 9).trimmed();
    while (convenio.size() > 1 && convenio.startsWith(u'0')) convenio.remove(0, 1);
    ca.Convenio = convenio;
    ca.CodigoCedente = Cedente().CodigoCedente;
    LerContaCabecalho240(header, ca);
    ca.ContaComCodigo = true;
    if (!b.LeCedenteRetorno && ca.CNPJCPF.toLongLong() != OnlyNumber(Cedente().CNPJCPF()).toLongLong())
        throw Exception(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    ValidarDadosRetorno(ca.Agencia, QString::number(ca.Conta.toLongLong()), false, QString());

    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> camposT = QList<CampoRetorno>{
        {106, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {59, 15, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {58, 1, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
    } + CamposSegmentoT240Valores();
    static const QList<CampoRetorno> camposU = CamposSegmentoU240RecebidoPago();
    LerSegmentos240(leitura, Layout(c240)->seletor,
        [&](RIDOzTitulo &t, const QString &linha) {
            LerCampos(camposT, linha, t, leitura);
            t.setNossoNumeroComLargura(linha.mid(51, 6), 6);
            DefinirOcorrenciaLida(*this, LeituraRetorno::Inteiro(QStringView(linha).mid(15, 2)), t, leitura);
            MotivosSegmentoT240(*this, linha, t);
            if (t.NumeroDocumento.trimmed().isEmpty()) t.NumeroDocumento = t.NossoNumero();
        },
        [&](RIDOzTitulo &t, const QString &linha) { LerCampos(camposU, linha, t, leitura); });
}

void RegistrarBancoCredisis()
{
    RegistrarBanco(cobCrediSIS, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoCredisis>(b); });
}
