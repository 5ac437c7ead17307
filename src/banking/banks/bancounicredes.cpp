/*
 * Writes Unicred's remittances for bank 136 in CNAB 400 and 240 and reads the bank's return files.
 * The layouts are built once into a declaration shared by the instances, and their fields hold
 * functions that draw the text from the title, the beneficiary and the run at writing time.
 * RIDOzBancoUnicredRS supplies the common settings and the base of the 240 layout; the code here
 * replaces the fields, headers and lookups that differ. On reading, the width of the nosso número
 * is set on the LeituraRetorno before the shared readers run, and return codes become text through
 * embedded tables.
 */
#include "banking/banks/bancounicredes.h"

#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

QString zerosUnicredes(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }
// The year has two digits, so 5 March 2024 is written 050324; the 240 headers use ddMMyyyy
// instead.
QString ddmmaaUnicredes(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
QString agoraUnicredes(C c, const char *formato) { return c.execucao.Agora().toString(QLatin1String(formato)); }

// The cast is unchecked. It holds because the records calling it belong to the declaration that
// only RIDOzBancoUnicredES passes to its base; do not reuse such a field in another bank's layout.
const RIDOzBancoUnicredES &esUnicredes(C c) { return static_cast<const RIDOzBancoUnicredES &>(c.banco); }

// f is taken by value and copied into the field's function, because the layouts live in a static
// declaration long after this call has returned.
CampoRegistro centavosUnicredes(int inicio, int tamanho, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f)
{
    return Numerico(inicio, tamanho, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

QString comandoUnicredes(C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }

// The fine code of the CNAB 400 detail: a title holding a fixed amount is "1" (the title stays as given).
QString codigoMulta400Unicredes(const RIDOzTitulo &t)
{
    // A rate of zero or below means no fine and gives "3" before the flag and the code are looked
    // at.
    if (!(t.PercentualMulta > Decimal())) return QStringLiteral("3");
    // The flag wins over CodigoMulta: a title with MultaValorFixo set and cmPercentual still gives
    // "1".
    return t.MultaValorFixo ? QStringLiteral("1") : RIDOzBancoUnicredES::CodMultaToStr(t.CodigoMulta);
}

QString multa400Unicredes(const RIDOzTitulo &t)
{
    if (!(t.PercentualMulta > Decimal())) return QString();
    // The value is chosen by the same code that column 94 writes, so the two agree: "1" gives an
    // amount in cents, "2" the rate times a hundred (2.5 becomes 250), and "3" an empty text.
    const QString codigo = codigoMulta400Unicredes(t);
    if (codigo == QLatin1String("1")) return RIDOzBancoUnicredRS::MultaEmCentavos(t, true);
    if (codigo == QLatin1String("2")) return PercentualX100(t.PercentualMulta);
    return QString();
}

// Both tests are needed: a protest date that leaves no positive number of days counts as no
// protest.
bool temProtestoUnicredes(const RIDOzTitulo &t) { return !t.DataProtesto().isZero() && t.DiasDeProtesto() > 0; }

QList<RegistroCnab> cabecalho400Unicredes()
{
    // This is a copy, so changing its field leaves the generic record as it was.
    RegistroCnab h = RIDOzBancoClass::RegistrosGenericos()[0];
    h.nome = QStringLiteral("Unicred do Brasil 400: header");
    // Only the source of the field starting at column 80 changes, its width and format stay. If no
    // field started there, the loop would change nothing and raise no error.
    for (CampoRegistro &f : h.campos)
        if (f.inicio == 80) f.fonte = [](C c) { return esUnicredes(c).NomeCabecalho(); };
    return {h};
}

QList<RegistroCnab> detalhe400Unicredes()
{
    // Columns count from 1 and the fields run without a gap up to 400, so a changed width must be
    // made good in a neighbour. Agency, account and carteira pass through toLongLong, which drops
    // leading zeros and turns empty text into "0": an agency "000123" becomes "123" and fits its
    // five columns.
    RegistroCnab r{QStringLiteral("Unicred do Brasil 400: título (tipo 1)"), 400, true, {}, {}};
    r.campos = {
        Fixo(1, 1, QStringLiteral("1")),
        Numerico(2, 5, QStringLiteral("agência"), [](C c) { return QString::number(OnlyNumber(c.cedente.Agencia()).toLongLong()); }, true),
        Texto(7, 1, QStringLiteral("dígito da agência"), [](C c) { return c.cedente.AgenciaDigito; }),
        Numerico(8, 12, QStringLiteral("conta"), [](C c) { return QString::number(OnlyNumber(c.cedente.Conta()).toLongLong()); }, true),
        Texto(20, 1, QStringLiteral("dígito da conta"), [](C c) { return c.cedente.ContaDigito; }),
        Fixo(21, 1, QStringLiteral("0")),
        Numerico(22, 3, QStringLiteral("carteira"), [](C c) { return QString::number(OnlyNumber(c.titulo->Carteira()).toLongLong()); }, true),
        Zeros(25, 13),
        Texto(38, 25, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Fixo(63, 5, QStringLiteral("13600")),
        Brancos(68, 25),
        Fixo(93, 1, QStringLiteral("0")),
        Texto(94, 1, QStringLiteral("código da multa"), [](C c) { return codigoMulta400Unicredes(*c.titulo); }),
        Numerico(95, 10, QStringLiteral("multa"), [](C c) { return multa400Unicredes(*c.titulo); }, true),
        Texto(105, 1, QStringLiteral("código de juros"), [](C c) {
            return RIDOzBancoUnicredES::CodJurosToStr(c.titulo->CodigoMoraJuros, c.titulo->ValorMoraJuros); }),
        Fixo(106, 1, QStringLiteral("N")), Brancos(107, 2),
        Texto(109, 2, QStringLiteral("comando"), comandoUnicredes),
        Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaUnicredes(c.titulo->Vencimento()); }),
        centavosUnicredes(127, 13, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Zeros(140, 10),
        Texto(150, 1, QStringLiteral("código de desconto"), [](C c) { return RIDOzBancoUnicredES::CodDescontoToStr(c.titulo->CodigoDesconto); }),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaUnicredes(c.titulo->DataDocumento); }),
        Fixo(157, 1, QStringLiteral("0")),
        Texto(158, 1, QStringLiteral("código de protesto"), [](C c) {
            // Code and days share one test, so the bank's own protest type is written just when
            // there is a day count above zero to go with it.
            return temProtestoUnicredes(*c.titulo) ? c.banco.DefineTipoDiasProtesto(*c.titulo) : QStringLiteral("3"); }),
        Numerico(159, 2, QStringLiteral("dias de protesto"), [](C c) {
            return temProtestoUnicredes(*c.titulo) ? QString::number(c.titulo->DiasDeProtesto()) : QString(); }, true),
        // as the code at 105 reads it: "3" an amount a month, "2" and "4" the rate, "1" the amount a day
        centavosUnicredes(161, 13, QStringLiteral("juros"), [](const RIDOzTitulo &t) {
            return t.CodigoMoraJuros == cjValorMensal ? RIDOzBancoClass::ValorMoraJurosMes(t) : t.ValorMoraJuros; }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
            const TDateTime d = c.titulo->DataDesconto;
            // Dates before 2000 count as no discount date and become six zeros; 1 January 2000
            // itself passes and gives 010100.
            return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaUnicredes(d); }),
        centavosUnicredes(180, 13, QStringLiteral("desconto por dia"), [](const RIDOzTitulo &t) { return t.ValorDescontoAntDia; }),
        Numerico(193, 11, QStringLiteral("nosso número"), [](C c) { return RIDOzBancoUnicredRS::NossoNumeroComDigito(c.banco, *c.titulo); }, true),
        Fixo(204, 2, QStringLiteral("00")),
        Numerico(206, 13, QStringLiteral("abatimento"), [](C c) {
            // The abatement goes out only with command "04"; with another command the field stays
            // empty even if the title holds a value.
            return comandoUnicredes(c) == QLatin1String("04") ? TextoCentavos(c.titulo->ValorAbatimento) : QString(); }, true),
        Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) { return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) { return c.titulo->Sacado().Logradouro + u' ' + c.titulo->Sacado().Numero; }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        Texto(327, 8, QStringLiteral("CEP"), [](C c) { return c.titulo->Sacado().CEP; }),
        Texto(335, 20, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(355, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Brancos(357, 38),
        Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true),
    };
    return {r};
}

QList<RegistroCnab> cabecalho240Unicredes()
{
    // Both records cover columns 1 to 240 without a gap, so moving a field means adjusting the
    // blanks around it.
    RegistroCnab a{QStringLiteral("Unicred do Brasil 240: header de arquivo"), 240, false, {}, {}};
    a.campos = {
        Fixo(1, 8, QStringLiteral("13600000")), Brancos(9, 9),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(19, 14, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(33, 20),
        Numerico(53, 5, QStringLiteral("agência"), [](C c) { return OnlyNumber(c.cedente.Agencia()); }, true),
        Texto(58, 1, QStringLiteral("dígito da agência"), [](C c) { return c.banco.DefineCampoDigitoAgencia(); }),
        Numerico(59, 14, QStringLiteral("código do beneficiário"), [](C c) { return c.banco.DefineCodBeneficiarioHeader().trimmed(); }, true),
        Texto(73, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Texto(103, 30, QStringLiteral("nome do banco"), [](C c) { return esUnicredes(c).NomeCabecalho(); }),
        Brancos(133, 10), Fixo(143, 1, QStringLiteral("1")),
        Texto(144, 8, QStringLiteral("data"), [](C c) { return agoraUnicredes(c, "ddMMyyyy"); }),
        Texto(152, 6, QStringLiteral("hora"), [](C c) { return agoraUnicredes(c, "HHmmss"); }),
        Numerico(158, 6, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Numerico(164, 3, QStringLiteral("versão do layout"), [](C c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
        Numerico(167, 5, QStringLiteral("densidade"), [](C c) { return c.banco.Perfil().DensidadeGravacao; }, true),
        Fixo(172, 3, QStringLiteral("000")), Fixo(175, 17, QStringLiteral("REMESSA-PRODUCAO ")), Brancos(192, 49),
    };
    RegistroCnab l{QStringLiteral("Unicred do Brasil 240: header de lote"), 240, false, {}, {}};
    l.campos = {
        Fixo(1, 13, QStringLiteral("13600011R01  ")),
        Numerico(14, 3, QStringLiteral("versão do lote"), [](C c) {
            // The profile declared below also holds 44, so the two cases differ only if the
            // profile's number is changed.
            return QString::number(esUnicredes(c).VersaoNomeCurto() ? 44 : c.banco.Perfil().LayoutVersaoLote); }, true),
        Brancos(17, 1),
        Texto(18, 1, QStringLiteral("tipo de inscrição"), [](C c) { return c.banco.DefineTipoInscricao(); }),
        Numerico(19, 15, QStringLiteral("CNPJ/CPF"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Brancos(34, 20),
        Numerico(54, 5, QStringLiteral("agência"), [](C c) { return c.cedente.Agencia(); }, true),
        Texto(59, 1, QStringLiteral("dígito da agência"), [](C c) { return c.banco.DefineCampoDigitoAgencia(); }),
        Numerico(60, 13, QStringLiteral("conta"), [](C c) { return c.cedente.Conta(); }, true),
        Texto(73, 1, QStringLiteral("dígito da conta"), [](C c) { return c.banco.DefineCampoDigitoConta(); }),
        Texto(74, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Brancos(104, 80),
        Numerico(184, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.numeroRemessa); }, true),
        Texto(192, 8, QStringLiteral("data"), [](C c) { return agoraUnicredes(c, "ddMMyyyy"); }),
        Fixo(200, 10, QStringLiteral("0000000000")), Brancos(210, 31),
    };
    return {a, l};
}

// Fields are matched by start column alone. The new one is moved into place, so a record may hold
// only one field with that start; a start that matches none leaves the record unchanged, without
// an error.
void trocarUnicredes(QList<CampoRegistro> &campos, CampoRegistro novo)
{
    for (CampoRegistro &f : campos)
        if (f.inicio == novo.inicio) f = std::move(novo);
}

// Segment P as Unicred RS's but for the document number of a beneficiary in SC (its first ten
// characters right-aligned; the title keeps its own), no interest with code "5" and the protest code.
void ajustarPUnicredes(QList<CampoRegistro> &p)
{
    trocarUnicredes(p, CampoRegistro{63, 15, FormatoCampo::Brancos, QStringLiteral("número do documento"), [](C c) {
        // For SC, "123456789012" is cut to "1234567890" and set after five blanks, filling the
        // fifteen columns exactly; "77" gets thirteen blanks before it. The UF is trimmed and
        // upper-cased first, so " sc" counts too.
        const QString n = c.titulo->NumeroDocumento;
        return c.cedente.UF.trimmed().toUpper() == QLatin1String("SC") ? n.left(10).rightJustified(15, u' ') : n; }, {}, false});
    trocarUnicredes(p, Numerico(127, 15, QStringLiteral("juros"), [](C c) {
        const RIDOzTitulo &t = *c.titulo;
        // A value of zero or below gives empty text whatever the code, so no minus sign can reach
        // the numeric field.
        return c.banco.DefineCodigoMoraJuros(t) == QLatin1String("5") || !(t.ValorMoraJuros > Currency()) ? QString() : TextoCentavos(t.ValorMoraJuros); }, true));
    trocarUnicredes(p, Texto(221, 1, QStringLiteral("código de protesto"), [](C c) { return c.banco.DefineCodigoProtesto(*c.titulo); }));
    trocarUnicredes(p, Numerico(222, 2, QStringLiteral("dias de protesto"), [](C c) {
        // For codes other than "3" a negative day count is raised to 0, again to keep a sign out
        // of the field.
        return c.banco.DefineCodigoProtesto(*c.titulo) == QLatin1String("3") ? QString() : QString::number(std::max(0, c.titulo->DiasDeProtesto())); }, true));
}

std::shared_ptr<const DeclaracaoBanco> declaracaoUnicredes()
{
    // Built on first use and then shared read-only; the language runs this initialisation once
    // even when several threads arrive together. Nothing tied to one bank object may be captured
    // here, which is why the providers receive the bank as a parameter.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoUnicredES");
        p.Numero = 136;
        p.Digito = 8;
        p.Nome = QStringLiteral("UNICRED DO BRASIL");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 10;
        p.TamanhoCarteira = 2;
        p.CodParametroMovimento = QStringLiteral("000");
        p.CodigosMoraAceitos = QStringLiteral("125");
        p.ModuloMultiplicadorFinal = 9;
        p.LayoutVersaoLote = 44;
        p.LayoutVersaoArquivo = 85;

        // This must come first: the assignments and inserts below then take the place of whatever
        // it sets under the same names.
        RIDOzBancoUnicredRS::DeclararComuns(*d, 9);
        // The modulus is worked on the nosso número alone, with no agency or carteira put before
        // it.
        d->documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->NossoNumero(); };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        // mid() counts from 0: these are columns 59 to 73 in the 240 return and 106 to 130 in the
        // 400.
        d->provedoresLinha.insert(QStringLiteral("DefineSeuNumeroRetorno"), [](const RIDOzBancoClass &b, const QString &linha) {
            return b.LayoutAtual() == c240 ? linha.mid(58, 15) : linha.mid(105, 25);
        });
        d->provedoresLinha.insert(QStringLiteral("DefineNumeroDocumentoRetorno"), [](const RIDOzBancoClass &, const QString &linha) { return linha.mid(58, 15); });
        // Column 18 tells the kind. Both readings end at column 32: a CNPJ takes the fourteen
        // digits from column 19, while a CPF ("1") starts at column 22 and so skips the three
        // filling digits before its eleven.
        d->provedoresLinha.insert(QStringLiteral("DefinerCnpjCPFRetorno240"), [](const RIDOzBancoClass &, const QString &linha) {
            return OnlyNumber(linha.mid(17, 1) == QLatin1String("1") ? linha.mid(21, 11) : linha.mid(18, 14));
        });
        d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c240"), 39);
        d->inteiros.insert(QStringLiteral("DefinePosicaoNossoNumeroRetorno:c400"), 71);
        d->inteiros.insert(QStringLiteral("DefineTamanhoNossoNumeroRetorno:c240"), 19);

        // both returns carry the number with its digit: the title's is the number without it
        LayoutBanco l400 = LayoutEscrito(c400, detalhe400Unicredes(), cabecalho400Unicredes());
        l400.nossoNumeroRetorno.digitosFinais = 1;
        d->layouts.append(l400);
        // Unicred RS's layout is built with ajustarPUnicredes passed in for segment P; its header
        // records are then replaced by this bank's own two.
        LayoutBanco l240 = RIDOzBancoUnicredRS::Layout240(QStringLiteral("136"), ajustarPUnicredes, true);
        l240.cabecalho = cabecalho240Unicredes();
        l240.nossoNumeroRetorno.digitosFinais = 1;
        d->layouts.append(l240);
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("unicredes"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoUnicredES::RIDOzBancoUnicredES(RIDOzBanco *owner) : RIDOzBancoUnicredRS(owner, declaracaoUnicredes()) {}

QString RIDOzBancoUnicredES::CodComplementoMovimento(const QString &codigo) const
{
    static const auto tabela = TabelaCodigos::Embutida(QStringLiteral("unicredes-complementos"));
    const QString c = codigo.trimmed();
    // "00" has an entry of its own and must be caught before the numeric branch, where it would
    // become 0 and give an empty text.
    if (c == QLatin1String("00")) return tabela->Motivo(toRetornoOutrasOcorrencias, c);
    bool numero = false;
    const int n = c.toInt(&numero);
    // Leading zeros are dropped before the lookup, so "07" and "00000007" both look for "7"; zero
    // and negative numbers give an empty text. Codes with letters go on to the last line and are
    // looked up in upper case.
    if (numero) return n < 1 ? QString() : tabela->Motivo(toRetornoOutrasOcorrencias, QString::number(n));
    return tabela->Motivo(toRetornoOutrasOcorrencias, c.toUpper());
}

QString RIDOzBancoUnicredES::CodigoLiquidacaoDescricao(int canal) const
{
    // The table's keys have three digits, so channel 7 is looked up as "007".
    return Tabela().Canal(c240, QString::number(canal).rightJustified(3, u'0'));
}

QString RIDOzBancoUnicredES::CodJurosToStr(RIDOzCodigoJuros tipo, Currency valor)
{
    // A zero value means no interest and wins over the type, so cjTaxaMensal with 0 gives "5" and
    // not "2".
    if (valor.isZero()) return QStringLiteral("5");
    switch (tipo) {
    case cjValorDia: return QStringLiteral("1");
    case cjTaxaMensal: return QStringLiteral("2");
    case cjValorMensal: return QStringLiteral("3");
    case cjTaxaDiaria: return QStringLiteral("4");
    default: return QStringLiteral("5");
    }
}

QString RIDOzBancoUnicredES::CodDescontoToStr(RIDOzCodigoDesconto tipo)
{
    // Only a fixed-value discount is announced to the bank; the other kinds are written as no
    // discount.
    return tipo == cdValorFixo ? QStringLiteral("1") : QStringLiteral("0");
}

QString RIDOzBancoUnicredES::CodMultaToStr(RIDOzCodigoMulta tipo)
{
    switch (tipo) {
    case cmValorFixo: return QStringLiteral("1");
    case cmPercentual: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

void RIDOzBancoUnicredES::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    // RIDOzBancoClass is named outright so that the call passes over RIDOzBancoUnicredRS, the
    // direct base.
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
}

void RIDOzBancoUnicredES::DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const
{
    // Columns 214 to 221. Code and description are appended together, even for a blank code, so
    // this step adds one entry to both lists.
    const QString codigo = linha.mid(213, 8).trimmed();
    t.MotivoRejeicaoComando.append(codigo);
    t.DescricaoMotivoRejeicaoComando.append(CodComplementoMovimento(codigo));
}

void RIDOzBancoUnicredES::DefineCanalLiquidacaoRetorno240(const QString &linha, RIDOzTitulo &t) const
{
    // The title keeps the three characters of columns 108 to 110 as they stand in the file; only
    // the lookup uses them as a number, with -1 for text that is not one.
    t.CodigoLiquidacao = linha.mid(107, 3);
    t.CodigoLiquidacaoDescricao = CodigoLiquidacaoDescricao(LeituraRetorno::Inteiro(t.CodigoLiquidacao, -1));
    t.ValorOutrasDespesas = Currency();
}

QString RIDOzBancoUnicredES::TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const
{
    static const QHash<QString, QString> comandos = {
        {QStringLiteral("02"), QStringLiteral("02-Pedido de Baixa")},
        {QStringLiteral("04"), QString::fromUtf8("04-Concessão de Abatimento")},
        {QStringLiteral("05"), QStringLiteral("05-Cancelamento de Abatimento concedido")},
        {QStringLiteral("06"), QString::fromUtf8("06-Alteração de vencimento")},
        {QStringLiteral("09"), QStringLiteral("09-Pedido de protesto")},
        {QStringLiteral("11"), QStringLiteral("11-Sustar protesto e manter em carteira")},
        {QStringLiteral("22"), QString::fromUtf8("22-Alteração do seu número")},
        {QStringLiteral("23"), QString::fromUtf8("23-Alteração de dados do pagador")},
        {QStringLiteral("25"), QString::fromUtf8("25-Sustar protesto e baixar título")},
        {QStringLiteral("26"), QString::fromUtf8("26-Protesto automático")},
        {QStringLiteral("40"), QString::fromUtf8("40-Alteração de status desconto")},
    };
    // The lookup goes by the remittance command and not by the type itself, so types that share a
    // command share its text. A command missing from the list falls back to the general
    // description.
    const auto it = comandos.constFind(TipoOcorrenciaToCodRemessa(tipo));
    return it != comandos.constEnd() ? *it : RIDOzBancoClass::TipoOcorrenciaToDescricao(tipo);
}

QString RIDOzBancoUnicredES::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    // This table is separate from the one CodComplementoMovimento uses, so the same number can
    // have a different meaning in each.
    static const auto tabela = TabelaCodigos::Embutida(QStringLiteral("unicredes-origem"));
    return DescricaoMotivo(*tabela, tipo, codigo);
}

void RIDOzBancoUnicredES::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    const QString header = linhas.value(0);
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);

    ca.CodigoCedente = header.mid(107, 14).trimmed();
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(100, 7));
    // A date of zeros or blanks leaves DataArquivo as it was.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));

    // The beneficiary's document, agency and account are taken from the first detail line, so the
    // checks below rest on that line and the header.
    const QString primeiro = linhas.value(1);
    const bool pessoa = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 1;
    ca.TipoInscricao = pessoa ? pFisica : pJuridica;
    // Type 1 is a person, and any other value counts as a company. Both numbers end at column 17:
    // the CPF's eleven digits start at column 7, the CNPJ's fourteen at column 4.
    ca.CNPJCPF = OnlyNumber(pessoa ? primeiro.mid(6, 11) : primeiro.mid(3, 14));
    ca.Agencia = primeiro.mid(17, 4).trimmed();
    // The agency digit is not read from the file: column 22, between agency and account, is
    // skipped and a fixed "0" used.
    ca.AgenciaDigito = QStringLiteral("0");
    ca.Conta = primeiro.mid(22, 8).trimmed();
    ca.ContaDigito = primeiro.mid(30, 1);

    // The checks come before the details, so a file of another beneficiary is refused before
    // LerDetalhes400 reads its titles.
    ValidarDadosRetorno(ca.Agencia, ca.Conta, false, QString());
    // The registered code is filled with zeros to fourteen digits to match the header: "12345" is
    // compared as "00000000012345". LeCedenteRetorno turns this comparison off.
    if (!b.LeCedenteRetorno && ca.CodigoCedente != zerosUnicredes(b.Cedente().CodigoCedente.trimmed(), 14))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));

    leitura.TamanhoNossoNumero = 17;  // the file's nosso número, for this read only
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Starts in this list are columns from 1, unlike the mid() calls. The list is static and
    // shared by later reads, so its functions capture nothing and take the state of the current
    // read, such as the width of the nosso número, from the LeituraRetorno they are given.
    static const QList<CampoRetorno> campos = {
        {280, 26, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {147, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
        {306, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; }},
        {182, 7, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {46, 17, L::Texto, false, [](T &t, const V &v, R &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {166, 3, L::Vista, false, [](T &t, const V &v, R &) { t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.bruto, -1); }},
        {169, 4, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
        {176, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataCredito = v.data; }},
    };
    LerDetalhes400(*this, leitura, campos, [this, &leitura](RIDOzTitulo &t, const QString &linha, int) {
        // An answer to an instruction carries its origin at 327-328 and takes its kind from the commands.
        const int origem = LeituraRetorno::Inteiro(QStringView(linha).mid(326, 2));
        // Origins 0 and 1 leave the title's kind alone; another number, such as 4, replaces it
        // with the kind that command stands for.
        if (origem != 0 && origem != 1) t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipoRemessa(origem);
        // Slots alike those of a line read before give that line's motives.
        LeituraRetorno::ChaveLinha chave;
        // The key is columns 319 to 328, all five slots. That is enough because codes and
        // descriptions below depend on these characters alone; if a description came to depend on
        // the kind of occurrence, the key would have to include it.
        chave.Juntar(QStringView(linha).mid(318, 10));
        // Taken before anything is appended, since it governs both reading and storing: a title
        // that already has motives must neither receive a stored set nor have its mixed lists
        // stored for other lines.
        const bool semMotivos = t.MotivoRejeicaoComando.isEmpty() && t.DescricaoMotivoRejeicaoComando.isEmpty();
        if (const auto *guardados = semMotivos ? leitura.MotivosGuardados(chave) : nullptr) {
            LeituraRetorno::DarMotivos(*guardados, t);
            return;
        }
        t.MotivoRejeicaoComando.reserve(t.MotivoRejeicaoComando.size() + 5);
        // Five slots of two characters start at columns 319, 321, 323, 325 and 327; the last one
        // is also the origin read above.
        for (int p = 319; p <= 327; p += 2) {
            QString codigo = linha.mid(p - 1, 2);
            // Blank slots are recorded as "00", which enters the code list but gets no
            // description. Slots 03, blank, 00, 12, 04 give five codes and three descriptions, so
            // the two lists must not be paired by index.
            if (codigo == QLatin1String("  ")) codigo = QStringLiteral("00");
            t.MotivoRejeicaoComando.append(codigo);
            if (codigo != QLatin1String("00")) t.DescricaoMotivoRejeicaoComando.append(CodComplementoMovimento(codigo));
        }
        if (semMotivos) leitura.GuardarMotivos(chave, t);
    });
}

void RIDOzBancoUnicredES::LerRetorno240(LeituraRetorno &leitura) const
{
    // Must be set before the base reader starts; it is the same width the declaration gives for
    // the nosso número in the 240 return.
    leitura.TamanhoNossoNumero = 19;  // the file's nosso número, for this read only
    RIDOzBancoUnicredRS::LerRetorno240(leitura);
}

void RegistrarBancoUnicredES()
{
    // Only the factory is stored here; a bank object is made when the factory is called, and the
    // caller owns it.
    RegistrarBanco(cobUnicredES, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoUnicredES>(owner); });
}
