/*
 * Writes the 400-column title lines of one bank's remittance and reads its return. At the centre
 * is the key of MontarChaveASBACE: the free field is the whole key and the 12-digit nosso número
 * is a slice of it, so both share one modality, sequence and pair of check digits. Title lines
 * come from the fields of detalheBrb through the base class and are then upper-cased, while
 * GerarRegistroHeader400 writes the shorter header from its own record. instrucoesBrb squeezes
 * interest, fine, payment limit and protest into two instruction slots. LerRetorno400 checks the
 * header, sets the number's width and lets a column table fill the titles.
 */
#include "banking/banks/bancobrb.h"

#include "banking/banks/asbace.h"
#include "banking/banks/comum.h"
#include "banking/banks/retornobanco.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

QString zerosBrb(const QString &valor, int largura) { return FormatarCampo(valor, largura, FormatoCampo::Zeros); }
// Has no case of its own for an unset date; the discount field, which needs zeros, decides that
// before calling.
QString data8Brb(TDateTime d) { return d.toString(QStringLiteral("ddMMyyyy")); }

// Reads the number and prints it again, so its leading zeros do not matter: "000000001234" becomes
// 1234 and then "001234". An empty text, letters or a value too large for 64 bits fail the
// conversion and throw instead of putting a wrong number into the key.
QString sequencia6Brb(const QString &nossoNumero)
{
    bool ok = false;
    const qlonglong n = nossoNumero.trimmed().toLongLong(&ok);
    if (!ok) throw EConvertError(QStringLiteral("\"%1\" não é um nosso número válido").arg(nossoNumero));
    return zerosBrb(QString::number(n), 6);
}

// The instructions of a title line: codes and days of instructions 1 and 2 (the title keeps its own).
struct InstrucoesBrb {
    // "00" marks a free slot; instrucoesBrb tests for it before it places or moves an instruction.
    QString i1 = QStringLiteral("00"), d1 = QStringLiteral("00"), i2 = QStringLiteral("00"), d2 = QStringLiteral("00");
};

// 5 gives "05"; a negative count or one above 99 throws, naming the title by its place in its
// boleto's list. The title must therefore belong to a boleto.
QString doisDigitosBrb(const RIDOzTitulo &t, int dias)
{
    if (dias < 0 || dias > 99)
        throw ERegistroCnab(QStringLiteral("%1: o prazo de %2 dias não cabe nas 2 posições da instrução")
                                .arg(IdentificarTitulo(&t, t.VIRaBoleto()->ListadeBoletos().IndexOf(&t))).arg(dias));
    return QString::number(dias).rightJustified(2, u'0');
}

// The order of the steps sets the priority. Interest takes slot 1 and the fine slot 2, the payment
// limit takes what is still free, and protest comes last and claims slot 1. With interest, no
// fine, and protest after 5 days, "01"/"00" moves to slot 2 and slot 1 becomes "09"/"05".
InstrucoesBrb instrucoesBrb(const RIDOzTitulo &t)
{
    InstrucoesBrb r;
    if (t.ValorMoraJuros > Currency()) r.i1 = QStringLiteral("01");
    if (t.PercentualMulta > Decimal()) r.i2 = QStringLiteral("03");
    if (t.DataLimitePagto > TDateTime()) {
        // A limit on the due date itself is code "13", with "00" days; another date is "94" with
        // the distance in days, taken as a positive count on either side of the due date.
        const QString codigo = t.DataLimitePagto == t.Vencimento() ? QStringLiteral("13") : QStringLiteral("94");
        // Counted before a slot is looked for, so a limit 120 days away throws even when both
        // slots are taken. When they are taken and the count fits, the limit is not written as an
        // instruction.
        const QString dias = doisDigitosBrb(t, std::abs(DiasEntre(t.Vencimento(), t.DataLimitePagto)));
        if (r.i1 == QLatin1String("00")) {
            r.i1 = codigo;
            r.d1 = dias;
        } else if (r.i2 == QLatin1String("00")) {
            r.i2 = codigo;
            r.d2 = dias;
        }
    }
    if (!t.DataProtesto().isZero() && t.DataProtesto() > t.Vencimento()) {
        // Calendar days are counted from the two dates; for another kind of day the title's own
        // count is used, since a plain date difference would include days that do not count.
        const QString dias = doisDigitosBrb(t, t.TipoDiasProtesto() != diCorridos ? t.DiasDeProtesto() : DiasEntre(t.Vencimento(), t.DataProtesto()));
        // The move has to come before slot 1 is overwritten below. It replaces whatever slot 2
        // held, so with interest, fine and protest the two slots end as "09" and "01"; the fine's
        // percentage still goes out at column 284.
        if (r.i1 != QLatin1String("00")) {
            r.i2 = r.i1;
            r.d2 = r.d1;
        }
        r.i1 = QStringLiteral("09");
        r.d1 = dias;
    }
    return r;
}

// An empty or non-numeric modality counts as 1. That only opens the nosso número field: the number
// is then cut from the ASBACE key, and MontarChaveASBACE throws when the modality is blank.
int modalidadeBrb(const RIDOzCedente &c)
{
    bool ok = false;
    const int n = c.Modalidade.trimmed().toInt(&ok);
    return ok ? n : 1;
}

// The header is 39 characters long, apart from the 400 of the title lines.
const RegistroCnab &cabecalhoBrb()
{
    // The widths 6 + 3 + 3 + 6 + 1 + 8 + 6 + 6 add up to 39. The record count includes this
    // header, so 10 titles give 11. No field here reads c.titulo, which is null when the header is
    // written.
    static const RegistroCnab r{QStringLiteral("BRB: header"), 39, true, {
        Fixo(1, 6, QStringLiteral("DCB001")),
        Numerico(7, 3, QStringLiteral("versão do layout"), [](const ContextoRegistro &c) { return QString::number(c.banco.Perfil().LayoutVersaoArquivo); }, true),
        Numerico(10, 3, QStringLiteral("agência"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Agencia()); }),
        Numerico(13, 6, QStringLiteral("conta"), [](const ContextoRegistro &c) { return OnlyNumber(c.cedente.Conta()); }),
        Numerico(19, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; }),
        Texto(20, 8, QStringLiteral("data"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("yyyyMMdd")); }),
        Texto(28, 6, QStringLiteral("hora"), [](const ContextoRegistro &c) { return c.execucao.Agora().toString(QStringLiteral("HHmmss")); }),
        Numerico(34, 6, QStringLiteral("registros"), [](const ContextoRegistro &c) { return QString::number(c.boleto.ListadeBoletos().Count() + 1); }, true),
    }, {}};
    return r;
}

QList<RegistroCnab> detalheBrb()
{
    // f is captured by copy because the field outlives this function; it picks the amount and the
    // helper turns it into cents.
    const auto centavos14 = [](int inicio, const QString &nome, std::function<Currency(const RIDOzTitulo &)> f) {
        return Numerico(inicio, 14, nome, [f](const ContextoRegistro &c) { return TextoCentavos(f(*c.titulo)); }, true);
    };
    // Takes a pointer to a member, so one helper serves the four instruction columns. Each column
    // works out all the instructions again from the title; instrucoesBrb changes nothing, so the
    // four results agree.
    const auto instrucao = [](int inicio, const QString &nome, QString InstrucoesBrb::*campo) {
        return Texto(inicio, 2, nome, [campo](const ContextoRegistro &c) { return instrucoesBrb(*c.titulo).*campo; });
    };
    // The fields must cover columns 1 to 400 without a gap, each start being the previous start
    // plus its width: 284 + 5 = 289, 289 + 40 = 329, and 72 blanks from 329 end at 400.
    return {RegistroCnab{QStringLiteral("BRB: título"), 400, false, {
        Fixo(1, 2, QStringLiteral("01")),
        Numerico(3, 3, QStringLiteral("agência"), [](const ContextoRegistro &c) { return c.cedente.Agencia(); }),
        Numerico(6, 6, QStringLiteral("conta"), [](const ContextoRegistro &c) { return c.cedente.Conta(); }),
        Numerico(12, 1, QStringLiteral("dígito da conta"), [](const ContextoRegistro &c) { return c.cedente.ContaDigito; }),
        Texto(13, 14, QStringLiteral("CNPJ/CPF do pagador"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }),
        Texto(27, 35, QStringLiteral("pagador"), [](const ContextoRegistro &c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(62, 35, QStringLiteral("endereço"), [](const ContextoRegistro &c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return s.Logradouro + QStringLiteral(", ") + s.Numero + u' ' + s.Complemento; }),
        Texto(97, 15, QStringLiteral("cidade"), [](const ContextoRegistro &c) { return c.titulo->Sacado().Cidade; }),
        Texto(112, 2, QStringLiteral("UF"), [](const ContextoRegistro &c) { return c.titulo->Sacado().UF; }),
        CampoRegistro{114, 8, FormatoCampo::ZerosDireita, QStringLiteral("CEP"), [](const ContextoRegistro &c) { return OnlyNumber(c.titulo->Sacado().CEP); }, {}, false},
        Texto(122, 1, QStringLiteral("tipo do pagador"), [](const ContextoRegistro &c) {
            const int p = c.titulo->Sacado().Pessoa;
            return p == pFisica ? QStringLiteral("1") : p == pJuridica ? QStringLiteral("2") : QStringLiteral("9"); }),
        Texto(123, 13, QStringLiteral("seu número"), [](const ContextoRegistro &c) { return c.titulo->SeuNumero; }),
        Texto(136, 1, QStringLiteral("modalidade"), [](const ContextoRegistro &c) { return c.cedente.Modalidade; }),
        Texto(137, 8, QStringLiteral("data do documento"), [](const ContextoRegistro &c) { return data8Brb(c.titulo->DataDocumento); }),
        Texto(145, 2, QStringLiteral("espécie"), [](const ContextoRegistro &c) {
            // Upper-cased first, so "dm" also gives "21". A species outside the four tested goes
            // out as "39".
            const QString e = c.titulo->EspecieDoc.toUpper();
            if (e == QLatin1String("DM")) return QStringLiteral("21");
            if (e == QLatin1String("NP")) return QStringLiteral("22");
            if (e == QLatin1String("RC")) return QStringLiteral("25");
            if (e == QLatin1String("DP")) return QStringLiteral("31");
            return QStringLiteral("39"); }),
        Fixo(147, 7, QStringLiteral("0002070")),
        Texto(154, 4, QStringLiteral("convênio"), [](const ContextoRegistro &c) {
            // A blank convênio is replaced by "0050"; otherwise the first four characters are
            // taken as typed, so "123456" gives "1234".
            const QString v = c.cedente.Convenio;
            return v.trimmed().isEmpty() ? QStringLiteral("0050") : v.left(4); }),
        Brancos(158, 30),
        Texto(188, 8, QStringLiteral("vencimento"), [](const ContextoRegistro &c) { return data8Brb(c.titulo->Vencimento()); }),
        centavos14(196, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Numerico(210, 12, QStringLiteral("nosso número"), [](const ContextoRegistro &c) {
            // Only modalities 1 and 2 send the 12 digits cut from the ASBACE key; for another
            // modality the field gets an empty text.
            const int m = modalidadeBrb(c.cedente);
            return m == 1 || m == 2 ? c.banco.MontarCampoNossoNumero(*c.titulo) : QString(); }, true),
        Texto(222, 2, QStringLiteral("código de juros"), [](const ContextoRegistro &c) {
            return c.titulo->ValorMoraJuros > Currency() ? QStringLiteral("50") : QStringLiteral("00"); }),
        // code "50": the amount of a day of delay
        centavos14(224, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return RIDOzBancoClass::ValorMoraJurosDia(t); }),
        centavos14(238, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(252, 2, QStringLiteral("código de desconto"), [](const ContextoRegistro &c) {
            // Code and date test the same amount, so a title without a discount writes "00" and
            // eight zeros even if it still holds a discount date.
            return c.titulo->ValorDesconto > Currency() ? QStringLiteral("53") : QStringLiteral("00"); }),
        Texto(254, 8, QStringLiteral("data do desconto"), [](const ContextoRegistro &c) {
            return c.titulo->ValorDesconto > Currency() ? data8Brb(c.titulo->DataDesconto) : QStringLiteral("00000000"); }),
        centavos14(262, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        instrucao(276, QStringLiteral("instrução 1"), &InstrucoesBrb::i1),
        instrucao(278, QStringLiteral("dias da instrução 1"), &InstrucoesBrb::d1),
        instrucao(280, QStringLiteral("instrução 2"), &InstrucoesBrb::i2),
        instrucao(282, QStringLiteral("dias da instrução 2"), &InstrucoesBrb::d2),
        Numerico(284, 5, QStringLiteral("multa"), [](const ContextoRegistro &c) {
            // The percentage goes out in hundredths, rounded to a whole number: 2.5 becomes 250
            // and 0.333 becomes 33.
            return QString::number(static_cast<qlonglong>((c.titulo->PercentualMulta * Decimal::fromInt(100)).roundTo(0).wholeUnits())); }, true),
        Texto(289, 40, QStringLiteral("nome do beneficiário"), [](const ContextoRegistro &c) { return c.cedente.Nome; }),
        Brancos(329, 72),
    }, {}}};
}

// One declaration, built on the first call, serves all instances as a const object. Its lambdas
// are therefore given the bank and cast it to RIDOzBancoBRB, which holds because only this class's
// constructor uses the declaration.
std::shared_ptr<const DeclaracaoBanco> declaracaoBrb()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoBRB");
        p.Nome = QStringLiteral("BRB");
        p.Numero = 70;
        p.Digito = 1;
        p.TamanhoMaximoNossoNum = 12;
        p.TamanhoAgencia = 3;
        p.TamanhoConta = 6;
        p.DigitoContaNoBoleto = true;  // the ASBACE key carries the account with its digit
        p.TamanhoCarteira = 3;
        p.LayoutVersaoArquivo = 75;
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) { return static_cast<const RIDOzBancoBRB &>(b).MontarChaveASBACE(*t); };
        // Offset 13 skips "000", agency, account and account digit (3 + 3 + 6 + 1). The 12 digits
        // that follow are modality 1, sequence 6, bank 3 and check digits 2, so a change of width
        // in the key would shift this slice.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return static_cast<const RIDOzBancoBRB &>(b).MontarChaveASBACE(*t).mid(13, 12);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            bool ok = false;
            const qlonglong conta = c.Conta().trimmed().toLongLong(&ok);
            // An account that is not a plain number throws here instead of being printed as zero.
            if (!ok) throw EConvertError(QStringLiteral("\"%1\" não é um número de conta válido").arg(c.Conta()));
            // "000,000" with "." between the thousands, whatever the workstation's locale.
            QString digitos = QString::number(conta).rightJustified(6, u'0');
            // Works from the right, so the places still to be visited do not move when a point
            // goes in: "001234" becomes "001.234", and 1234567 gets points at 4 and then 1,
            // "1.234.567".
            for (int i = static_cast<int>(digitos.size()) - 3; i > 0; i -= 3) digitos.insert(i, u'.');
            // Agency 58, account 1234 and digit 7 give "000-058.001.234-7".
            return QStringLiteral("000-") + zerosBrb(c.Agencia(), 3) + u'.' + digitos + u'-' + zerosBrb(c.ContaDigito, 1);
        });
        // Only the title record goes into the layout; the header is written by
        // GerarRegistroHeader400. The append must come first, as back() below refers to the layout
        // just added.
        d->layouts.append(LayoutEscrito(c400, detalheBrb()));
        // The return's 12 digits: modality, the six of the number, the bank's 070 and two check digits.
        d->layouts.back().nossoNumeroRetorno = {5, false, 6};
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("brb"));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoBRB::RIDOzBancoBRB(RIDOzBanco *owner) : RIDOzBancoClass(owner, declaracaoBrb()) {}

// Builds 3 + 3 + 6 + 1 + 1 + 6 + 3 = 23 digits and adds the two check digits worked out over them,
// 25 in all. Agency 58, account 1234, digit 7, modality 1 and number 25 give "000" "058" "001234"
// "7" "1" "000025" "070" before the check digits.
QString RIDOzBancoBRB::MontarChaveASBACE(const RIDOzTitulo &t) const
{
    const RIDOzCedente &c = Cedente();
    // Refused at the start: without the modality's one character the later parts would move left,
    // and both the check digits and the slice used as nosso número would come from the wrong
    // columns.
    if (c.Modalidade.trimmed().isEmpty()) throw Exception(QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    const QString chave = QStringLiteral("000") + zerosBrb(OnlyNumber(c.Agencia()), 3) + zerosBrb(OnlyNumber(c.Conta()), 6) + zerosBrb(c.ContaDigito, 1) +
                          c.Modalidade.trimmed().left(1) + sequencia6Brb(t.NossoNumero()) + zerosBrb(QString::number(Numero()), 3);
    return chave + CalculaDigitosChaveASBACE(chave);
}

// Gives code outside this source access to the header record, the same static object that
// GerarRegistroHeader400 writes from.
const RegistroCnab &RIDOzBancoBRB::RegistroCabecalho() { return cabecalhoBrb(); }

void RIDOzBancoBRB::GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const
{
    // The context gets no title, as the header stands for the whole file. The remittance number is
    // passed along, though no header field reads it.
    execucao.Entradas().append(cabecalhoBrb().montar(Contexto(nullptr, execucao, numeroRemessa)));
}

// The base class must run first: it appends the finished line, and last() then refers to that
// line, which is changed in place. Upper-casing the whole line covers the fields that copy names
// as typed.
void RIDOzBancoBRB::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    RIDOzBancoClass::GerarRegistroTransacao400(t, execucao);
    // Every letter upper-cased, accented ones included.
    QString &linha = execucao.Entradas().last();
    linha = linha.toUpper();
}

void RIDOzBancoBRB::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    const RIDOzBoleto &b = Boleto();
    leitura.LinhaAtual = 1;
    const QString header = linhas.value(0);
    // Columns 3 to 9 must read "RETORNO" in either case; otherwise the file is refused before a
    // title is touched.
    if (header.mid(2, 7).toUpper() != QLatin1String("RETORNO"))
        throw Exception(b.NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ") + NomeNasMensagens());
    // An impossible date, such as eight zeros, is not valid in QDate and leaves DataArquivo unset
    // without stopping the reading.
    const QDate data = QDate::fromString(header.mid(94, 8), QStringLiteral("ddMMyyyy"));
    leitura.DataArquivo = data.isValid() ? TDateTime::fromQDate(data) : TDateTime();
    // Must be set before LerDetalhes400 runs, because the first setter of the table reads this
    // width from the reader when it stores the nosso número.
    leitura.TamanhoNossoNumero = 12;

    using L = LeituraCampo;
    // Static and free of captures, so one table serves each later call; title and reader come in
    // as arguments. The amount at 258 is stored twice, as received and as paid.
    static const QList<CampoRetorno> campos = {
        {71, 12, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &l) { t.setNossoNumeroComLargura(v.texto, l.TamanhoNossoNumero); }},
        {93, 13, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.SeuNumero = v.texto; }},
        {111, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataOcorrencia = v.data; }},
        {129, 12, L::Texto, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.NumeroDocumento = v.texto; }},
        {149, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setVencimento(v.data); }},
        {157, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.setValorDocumento(v.valor); }},
        {180, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDespesaCobranca = v.valor; }},
        {206, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorMoraJuros = v.valor; }},
        {219, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorIOF = v.valor; }},
        {232, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorAbatimento = v.valor; }},
        {245, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorDesconto = v.valor; }},
        {258, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {284, 13, L::Centavos, false, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.ValorOutrosCreditos = v.valor; }},
        {300, 8, L::DataDDMMAAAA, true, [](RIDOzTitulo &t, const ValorLido &v, LeituraRetorno &) { t.DataBaixa = v.data; }},
    };
    LerDetalhes400(*this, leitura, campos);
}

void RegistrarBancoBRB()
{
    // Ties cobBRB to a factory that makes a new bank object for the owner asking for it.
    RegistrarBanco(cobBRB, [](RIDOzBanco *owner) { return std::make_unique<RIDOzBancoBRB>(owner); });
}
