/*
 * Declares the bank's boleto digit, free field and CNAB 400 records, and supplies the pieces of
 * the return reading that differ from RIDOzBancoPine. One constant declaration is built on first
 * use and handed to the base by the constructor; its records are lists of fields whose lambdas run
 * later, against the title, beneficiary and run held in a ContextoRegistro. The static record
 * builders and the digit rule take what they need as arguments, so they work without an instance.
 * The detail and the message record share one text, cut at 30 characters, and must agree on that
 * cut. CNAB 240 is turned down for remittance and return alike, with one message.
 */
#include "banking/banks/bancoc6.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Returned by RecusaLayoutRemessa and thrown by the two CNAB 240 methods below, so a caller meets
// the same text on every path.
const QString kSem240C6 = QStringLiteral("Não permitido para o layout deste banco.");

// The year has two digits: 5 March 2025 is written 050325.
QString ddmmaaC6(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }
// Tested on the full date, because the two-digit year written afterwards no longer tells 1999 from
// 2099.
bool desde2000C6(TDateTime d) { return d >= TDateTime::encodeDate(2000, 1, 1); }
// A date of 1 January 2000 or later, else zeros (the 400 positions) or blanks (the extension).
QString dataOuZerosC6(TDateTime d) { return desde2000C6(d) ? ddmmaaC6(d) : QStringLiteral("000000"); }
// For the text fields of the extension, where an absent date must stay blank; the dates in the
// first 400 positions use the zeros of the function above.
QString dataOuBrancosC6(TDateTime d) { return desde2000C6(d) ? ddmmaaC6(d) : QString(); }

// A person or company of no kind has no code, and the title is refused.
void conferirPessoaC6(C c, RIDOzPessoa p, const QString &quem)
{
    // Thrown from inside a field's lambda, so it stops the title while its detail is being built;
    // `quem` names the party in the message.
    if (p == pNenhum) throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do %1 não foi informado").arg(quem));
}

// Joins the parts as they come, without trimming: "Rua A", "10" and an empty complement give "Rua
// A 10 " with a blank at the end. Payer and beneficiary addresses both go through here.
QString enderecoC6(const QString &logradouro, const QString &numero, const QString &complemento)
{
    return logradouro + u' ' + numero + u' ' + complemento;
}

// A 13-position field of cents read from the title. `f` is a plain function pointer, so the
// lambdas passed in cannot capture anything.
CampoRegistro centavosC6(int inicio, const QString &nome, Currency (*f)(const RIDOzTitulo &))
{
    // `f` is captured by value because the field outlives this call: it is kept in the declaration
    // and run once per title.
    return Numerico(inicio, 13, nome, [f](C c) { return TextoCentavos(f(*c.titulo)); }, true);
}

CampoRegistro sequenciaC6()
{
    // Position 395 in the 710-position detail too, where it closes the usual 400 before the
    // extension. The header does not use it and carries a fixed 000001.
    return Numerico(395, 6, QStringLiteral("sequência"), [](C c) { return QString::number(c.execucao.ProximaLinha()); }, true);
}

// A limit of a divergent payment: none when either value is zero; a value in cents, else its rate.
QString limiteC6(Currency valor, Currency percentual)
{
    if (valor == Currency()) return QString();
    // Padded here because the field is a text one: an absent limit has to stay blank, which a
    // numeric field would not allow, while a present one needs its 13 digits. 25.00 becomes
    // 0000000002500.
    return TextoCentavos(valor > Currency() ? valor : percentual).rightJustified(13, u'0');
}

// The static is initialised once, on the first call, and then shared as const by the banks built
// from it. Nothing that depends on one beneficiary may be stored here; the lambdas take the bank
// and the title as arguments instead.
std::shared_ptr<const DeclaracaoBanco> declaracaoC6()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoC6");
        p.Numero = 336;
        p.Digito = 0;
        p.Nome = QStringLiteral("C6BANK");
        // The same 10 positions the nosso número has in the detail at 64 and in the free field
        // below; the three have to change together.
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 7;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 22;
        p.LayoutVersaoLote = 0;
        RIDOzBancoC6::DeclararDigito(*d);
        // A carteira of other than two digits makes the field other than 25 digits, and the barcode is refused.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            // 12 digits of beneficiary code, 10 of nosso número, 2 of carteira and 1 for who
            // issues make the 25. Code 123456, number 0000000789, carteira 10 and issue by the
            // client give 0000001234560000000789104. The padding never cuts, so a code of more
            // than 12 digits makes the field too long.
            return OnlyNumber(c.CodigoCedente).rightJustified(12, u'0') + t->NossoNumero() + t->Carteira() +
                   (c.ResponEmissao == tbCliEmite ? u'4' : u'3');
        };
        // The printed number: a zero, the carteira, the nosso número and its digit. The digit is
        // asked of the bank at hand, so it follows the rule set by DeclararDigito.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return u'0' + t->Carteira() + t->NossoNumero() + b.CalcularDigitoVerificador(*t);
        });
        // Printed as configured, with no padding of the code: agency 0001 and code 123456 show as
        // 0001/123456.
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return b.Cedente().Agencia() + u'/' + b.Cedente().CodigoCedente;
        });
        // MotivoC6 reads its reasons from this table through the bank's declaration.
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("c6"));
        // The detail comes before the message record, whose text continues the one begun in the
        // detail.
        LayoutBanco l = LayoutEscrito(c400, {RIDOzBancoC6::Detalhe710(QStringLiteral("C6 710: detalhe tipo 1")),
                                             RIDOzBancoC6::Mensagem400C6(QStringLiteral("C6 400: mensagens tipo 2"))},
                                      {RIDOzBancoC6::Cabecalho400C6(QStringLiteral("C6 400: header"))}, {RIDOzBancoPine::Trailer400(QStringLiteral("C6 400: trailer"))});
        // The detail alone is 710 wide; header, message and trailer stay at 400. This width has to
        // match the one given in Detalhe710.
        l.larguraDetalhe = 710;
        d->layouts.append(l);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoC6::RIDOzBancoC6(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoC6()) {}

// For a bank with a declaration of its own. The overrides below still apply, but number, table and
// layouts come from what is passed in, which is why the record builders read the bank from the
// context and take their name as an argument.
RIDOzBancoC6::RIDOzBancoC6(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao)
    : RIDOzBancoPine(owner, std::move(declaracao))
{
}

// The fields cover 1 to 400 without a gap, each start being the previous start plus its width.
// Widening one means moving those after it or taking the room from a neighbouring blank.
RegistroCnab RIDOzBancoC6::Cabecalho400C6(const QString &nome)
{
    return RegistroCnab{nome, 400, true, {
        Fixo(1, 11, QStringLiteral("01REMESSA01")), Fixo(12, 8, QStringLiteral("COBRANCA")), Brancos(20, 7),
        Numerico(27, 12, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
        Brancos(39, 8),
        Texto(47, 30, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Numerico(77, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true), Brancos(80, 15),
        Texto(95, 6, QStringLiteral("data"), [](C c) { return ddmmaaC6(c.execucao.Agora()); }),
        Brancos(101, 8),
        Numerico(109, 12, QStringLiteral("conta"), [](C c) {
            // Modalidade "2" sends no account number. Otherwise account and digit run together:
            // 1234567 and 8 give 12345678 in the 12 positions.
            return c.cedente.Modalidade == QLatin1String("2") ? QString() : c.cedente.Conta() + c.cedente.ContaDigito; }, true),
        Brancos(121, 266),
        Numerico(387, 8, QStringLiteral("número da remessa"), [](C c) { return QString::number(c.execucao.NumeroRemessa); }, true),
        Fixo(395, 6, QStringLiteral("000001")),
    }, {}};
}

QString RIDOzBancoC6::TextoMensagem(const RIDOzTitulo &t)
{
    // The detail takes the first 30 characters of this text and the message record the rest, so
    // both have to slice the same joined string or characters would be lost or repeated at the
    // cut. An empty line still brings its separator: "A", "" and "B" give "A", two blanks and "B".
    QStringList linhas;
    for (const QString &l : t.Mensagem) linhas << l.trimmed();
    return linhas.join(u' ');
}

Decimal RIDOzBancoC6::ConverterMultaPercentual(const RIDOzTitulo &t)
{
    // PercentualMulta has two meanings: a rate when MultaValorFixo is off, an amount of money when
    // it is on.
    if (!t.MultaValorFixo) return t.PercentualMulta;
    if (!(t.ValorDocumento() > Currency())) return Decimal();
    // A fine of 10.00 on a title of 500.00 gives 10 / 500 * 100 = 2. The check above keeps the
    // divisor above zero.
    return t.PercentualMulta / Decimal::fromCurrency(t.ValorDocumento()) * 100;
}

QString RIDOzBancoC6::ConverterTipoPagamento(TTipo_Pagamento tipo)
{
    switch (tipo) {
    case tpAceita_Valores_entre_Minimo_Maximo: return QStringLiteral("2");
    case tpNao_Aceita_Valor_Divergente: return QStringLiteral("3");
    case tpSomente_Valor_Minimo: return QStringLiteral("4");
    // Any other kind of payment, including one added to the enumeration later, is sent as "1".
    default: return QStringLiteral("1");
    }
}

// The usual record ends at 400 with the sequence, and the extension runs from 401 to 710. The
// fields are contiguous, so a change of width moves everything after it. In the first part absent
// values are mostly zeros; in the extension they are mostly blanks, which is why several amounts
// there are text fields padded by hand.
RegistroCnab RIDOzBancoC6::Detalhe710(const QString &nome)
{
    return RegistroCnab{nome, 710, true, {
        Fixo(1, 2, QStringLiteral("10")),
        Texto(3, 1, QStringLiteral("inscrição do beneficiário"), [](C c) {
            // Checked before the code is asked for. The field at 401 repeats the code without a
            // check and relies on this one to refuse the title.
            conferirPessoaC6(c, c.cedente.TipoInscricao(), QStringLiteral("beneficiário"));
            return c.banco.DefineTipoInscricao(); }),
        Numerico(4, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Numerico(18, 12, QStringLiteral("código do beneficiário"), [](C c) { return c.cedente.CodigoCedente; }, true),
        Brancos(30, 8),
        Texto(38, 25, QStringLiteral("número do documento"), [](C c) { return c.titulo->NumeroDocumento; }),
        Fixo(63, 1, QStringLiteral("0")),
        Numerico(64, 10, QStringLiteral("nosso número"), [](C c) { return c.titulo->NossoNumero(); }, true),
        Texto(74, 1, QStringLiteral("dígito do nosso número"), [](C c) { return c.banco.CalcularDigitoVerificador(*c.titulo); }),
        Brancos(75, 8),
        Numerico(83, 3, QStringLiteral("banco"), [](C c) { return QString::number(c.banco.Numero()); }, true),
        Brancos(86, 21),
        Numerico(107, 2, QStringLiteral("carteira"), [](C c) { return c.titulo->Carteira(); }, true),
        Texto(109, 2, QStringLiteral("comando"), [](C c) { return c.banco.TipoOcorrenciaToCodRemessa(c.titulo->OcorrenciaOriginal.Tipo); }),
        Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(121, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaC6(c.titulo->Vencimento()); }),
        centavosC6(127, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        Brancos(140, 8),
        Texto(148, 2, QStringLiteral("espécie"), [](C c) {
            const QString especie = c.banco.DefineEspecieDoc(*c.titulo);
            // A kind that does not come back as a two-character code would not fill the field
            // exactly, so the title is refused instead of being sent with a damaged one.
            if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
            return especie; }),
        Fixo(150, 1, QStringLiteral("N")),
        Texto(151, 6, QStringLiteral("data do documento"), [](C c) { return ddmmaaC6(c.titulo->DataDocumento); }),
        Numerico(157, 4, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }, true),
        centavosC6(161, QStringLiteral("juros"), [](const RIDOzTitulo &t) { return t.ValorMoraJuros; }),
        Texto(174, 6, QStringLiteral("data do desconto"), [](C c) { return dataOuZerosC6(c.titulo->DataDesconto); }),
        centavosC6(180, QStringLiteral("desconto"), [](const RIDOzTitulo &t) { return t.ValorDesconto; }),
        Texto(193, 6, QStringLiteral("data da multa"), [](C c) { return dataOuZerosC6(c.titulo->DataMulta); }),
        Brancos(199, 7),
        centavosC6(206, QStringLiteral("abatimento"), [](const RIDOzTitulo &t) { return t.ValorAbatimento; }),
        Texto(219, 2, QStringLiteral("inscrição do pagador"), [](C c) {
            // The same check as for the beneficiary, made before the bank is asked for the payer's
            // code.
            conferirPessoaC6(c, c.titulo->Sacado().Pessoa, QStringLiteral("pagador"));
            return c.banco.DefineTipoSacado(*c.titulo); }),
        Numerico(221, 14, QStringLiteral("CNPJ/CPF do pagador"), [](C c) { return OnlyNumber(c.titulo->Sacado().CNPJCPF); }, true),
        Texto(235, 40, QStringLiteral("pagador"), [](C c) { return c.titulo->Sacado().NomeSacado; }),
        Texto(275, 40, QStringLiteral("endereço"), [](C c) {
            const RIDOzSacado &s = c.titulo->Sacado();
            return enderecoC6(s.Logradouro, s.Numero, s.Complemento); }),
        Texto(315, 12, QStringLiteral("bairro"), [](C c) { return c.titulo->Sacado().Bairro; }),
        // The CEP's digits: "13010-050" kept as typed would lose its last digit to the hyphen.
        Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
        Texto(335, 15, QStringLiteral("cidade"), [](C c) { return c.titulo->Sacado().Cidade; }),
        Texto(350, 2, QStringLiteral("UF"), [](C c) { return c.titulo->Sacado().UF; }),
        Texto(352, 30, QStringLiteral("mensagem"), [](C c) { return TextoMensagem(*c.titulo).left(30); }),
        Texto(382, 1, QStringLiteral("código da multa"), [](C c) { return c.titulo->PercentualMulta > Decimal() ? QStringLiteral("2") : QStringLiteral("0"); }),
        Numerico(383, 2, QStringLiteral("multa"), [](C c) { return ConverterMultaPercentual(*c.titulo).roundABNT(0).toString(0); }, true),
        Brancos(385, 1),
        Texto(386, 6, QStringLiteral("data dos juros"), [](C c) { return dataOuZerosC6(c.titulo->DataMoraJuros); }),
        Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        Brancos(394, 1),
        sequenciaC6(),
        Numerico(401, 2, QStringLiteral("inscrição do beneficiário"), [](C c) { return c.banco.DefineTipoInscricao(); }, true),
        Numerico(403, 14, QStringLiteral("CNPJ/CPF do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CNPJCPF()); }, true),
        Texto(417, 40, QStringLiteral("nome do beneficiário"), [](C c) { return c.cedente.Nome; }),
        Texto(457, 40, QStringLiteral("endereço do beneficiário"), [](C c) {
            return enderecoC6(c.cedente.Logradouro, c.cedente.NumeroRes, c.cedente.Complemento); }),
        Texto(497, 15, QStringLiteral("cidade do beneficiário"), [](C c) { return c.cedente.Cidade; }),
        Texto(512, 2, QStringLiteral("UF do beneficiário"), [](C c) { return c.cedente.UF; }),
        Texto(514, 8, QStringLiteral("CEP do beneficiário"), [](C c) { return OnlyNumber(c.cedente.CEP); }),
        Texto(522, 120, QStringLiteral("e-mail do pagador"), [](C c) { return c.titulo->Sacado().Email; }),
        Texto(642, 6, QStringLiteral("data do desconto 2"), [](C c) { return dataOuBrancosC6(c.titulo->DataDesconto2); }),
        Texto(648, 13, QStringLiteral("desconto 2"), [](C c) {
            // Unlike the first discount at 180, no second discount means blanks and not zeros.
            // 12.50 becomes 0000000001250.
            return c.titulo->ValorDesconto2 > Currency() ? TextoCentavos(c.titulo->ValorDesconto2).rightJustified(13, u'0') : QString(); }),
        Texto(661, 6, QStringLiteral("data do desconto 3"), [](C c) { return dataOuBrancosC6(c.titulo->DataDesconto3); }),
        Texto(667, 13, QStringLiteral("desconto 3"), [](C c) {
            // Tested on its own value: the third discount does not depend on the second.
            return c.titulo->ValorDesconto3 > Currency() ? TextoCentavos(c.titulo->ValorDesconto3).rightJustified(13, u'0') : QString(); }),
        Texto(680, 1, QStringLiteral("tipo de pagamento"), [](C c) { return ConverterTipoPagamento(c.titulo->TipoPagamento); }),
        Texto(681, 1, QStringLiteral("tipo do limite"), [](C c) {
            const RIDOzTitulo &t = *c.titulo;
            if (t.ValorMinPagamento == Currency() || t.ValorMaxPagamento == Currency()) return QString();
            return t.PercentualMinPagamento > Currency() ? QStringLiteral("P") : QStringLiteral("V"); }),
        Texto(682, 13, QStringLiteral("mínimo"), [](C c) { return limiteC6(c.titulo->ValorMinPagamento, c.titulo->PercentualMinPagamento); }),
        Texto(695, 13, QStringLiteral("máximo"), [](C c) { return limiteC6(c.titulo->ValorMaxPagamento, c.titulo->PercentualMaxPagamento); }),
        Brancos(708, 1),
        Texto(709, 2, QStringLiteral("parcelas"), [](C c) {
            const int n = c.titulo->QtdePagamentoParcial;
            // Both ends matter: "-1" would fill the two positions as if it were valid, and 100
            // would overflow them, since the padding does not cut.
            if (n < 0 || n > 99) throw RecusaTitulo(c, QStringLiteral("a quantidade de pagamentos parciais %1 não cabe nas 2 posições do campo").arg(n));
            // Zero means no partial payments and leaves blanks; 5 becomes "05".
            return n == 0 ? QString() : QString::number(n).rightJustified(2, u'0'); }),
    }, {}};
}

// Has room for characters 31 to 350 of the joined message, and repeats the title's number, due
// date and value.
RegistroCnab RIDOzBancoC6::Mensagem400C6(const QString &nome)
{
    RegistroCnab r{nome, 400, true, {
        Fixo(1, 1, QStringLiteral("2")),
        // The text past the detail's 30 characters, in four slices of 80; the title keeps its lines.
        Texto(2, 320, QStringLiteral("mensagens"), [](C c) { return TextoMensagem(*c.titulo).mid(30); }),
        Brancos(322, 44),
        Texto(366, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
        Texto(376, 6, QStringLiteral("vencimento"), [](C c) { return ddmmaaC6(c.titulo->Vencimento()); }),
        centavosC6(382, QStringLiteral("valor"), [](const RIDOzTitulo &t) { return t.ValorDocumento(); }),
        sequenciaC6(),
    }, {}};
    // Exactly 30 characters fit in the detail and write no record; 31 write one holding a single
    // character. The limit has to stay equal to the left(30) of the detail and the mid(30) above.
    r.escrever = [](C c) { return TextoMensagem(*c.titulo).size() > 30; };
    return r;
}

void RIDOzBancoC6::DeclararDigito(DeclaracaoBanco &d)
{
    // The weights are stated twice, in the profile and in the rule below, and have to be kept
    // equal.
    d.perfil.ModuloMultiplicadorInicial = 2;
    d.perfil.ModuloMultiplicadorFinal = 7;
    RegraDigito r;
    r.inicial = 2;
    r.final = 7;
    // Eleven minus a remainder of 0 or 1 would be 11 or 10, neither a single digit, so both are
    // mapped. Carteira 10 with number 0000000784, weighted 2 to 7 from the right, sums 8 + 24 + 28
    // + 7 = 67; 67 leaves 1 over 11 and the digit is "P". Number 0000000789 sums 77, leaves 0 and
    // gives "0".
    r.porResto = {{0, QStringLiteral("0")}, {1, QStringLiteral("P")}};
    d.digitoNossoNumero = r;
    // The digit covers the carteira as well, so the same number under another carteira can have
    // another digit.
    d.documentoModulo = [](const RIDOzBancoClass &, const RIDOzTitulo *t) { return t->Carteira() + t->NossoNumero(); };
}

// Works on the table of the bank passed in, not on a fixed one, so a bank with another declaration
// gets its own texts. Codes are looked up with four digits.
QString RIDOzBancoC6::MotivoC6(const RIDOzBancoClass &banco, RIDOzTipoOcorrencia tipo, int codigo)
{
    // The member's own list first; a code it does not hold, or a member without a list, reads the
    // list by code alone (the table's group of the members without one).
    const QString proprio = DescricaoMotivo(*banco.Declaracao().tabela, tipo, codigo, 4);
    return proprio.isEmpty() ? DescricaoMotivo(*banco.Declaracao().tabela, toRetornoOutrasOcorrencias, codigo, 4) : proprio;
}

// Replaces the numeric overload alone; the class keeps Pine's other overloads visible with a
// using-declaration, since an override would otherwise hide them.
QString RIDOzBancoC6::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const { return MotivoC6(*this, tipo, codigo); }

// Throws even though RecusaLayoutRemessa already refuses the layout, so a direct call cannot
// produce a header.
QString RIDOzBancoC6::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240C6); }

// An empty text means the layout is accepted.
QString RIDOzBancoC6::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240C6 : QString(); }

void RIDOzBancoC6::LerRetorno240(LeituraRetorno &) const { throw Exception(kSem240C6); }

// Index 17 is position 18: the 20 characters where the detail of the remittance has the 12-digit
// code and 8 blanks. The header is not consulted.
QString RIDOzBancoC6::CodigoCedenteArquivo(const QString &, const QString &primeiro) const { return primeiro.mid(17, 20).trimmed(); }

void RIDOzBancoC6::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const
{
    // The beneficiary is read from the first title line: a file without titles has none to compare.
    const LinhasRetorno &linhas = leitura.Linhas();
    bool temTitulo = false;
    // Skips the first line, the header, and stops before the last, the trailer: of three lines
    // only index 1 is looked at. The index is signed and the bound is i + 1, so an empty file or
    // one line simply ends the loop.
    for (qsizetype i = 1; i + 1 < linhas.size() && !temTitulo; ++i) temTitulo = linhas[i].startsWith(u'1');
    if (!temTitulo) return;
    const RIDOzBoleto &b = Boleto();
    // A blank document in the file is not compared. Agency and account are passed empty.
    if (!ca.CNPJCPF.trimmed().isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    // Compared as text, so leading zeros count. LeCedenteRetorno lifts this comparison of codes,
    // but not the document check above.
    if (!b.LeCedenteRetorno && ca.CodigoCedente != b.Cedente().CodigoCedente.trimmed())
        throw Exception(QStringLiteral("O Código de cedente do arquivo %1 não é o mesmo do componente %2.").arg(ca.CodigoCedente, b.Cedente().CodigoCedente));
}

const QList<CampoRetorno> &RIDOzBancoC6::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // Built once and shared between files: the lambdas capture nothing and receive the title to
    // fill. Positions count from 1, as in the record builders.
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Aparado, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {107, 2, L::Texto, false, [](T &t, const V &v, R &) { t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Aparado, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
    };
    return campos;
}

bool RIDOzBancoC6::LerCaracteristica(QChar c, RIDOzTitulo &t) const
{
    // False means the character was no digit. A digit without a case, such as 7, returns true and
    // leaves the title's value as it was.
    if (!c.isDigit()) return false;
    switch (c.unicode()) {
    case u'1': t.CaracTitulo = tcSimples; break;
    case u'2': t.CaracTitulo = tcVinculada; break;
    case u'3': t.CaracTitulo = tcCaucionada; break;
    case u'4': t.CaracTitulo = tcDescontada; break;
    default: break;
    }
    return true;
}

QString RIDOzBancoC6::EspecieRetorno(int codigo, const QString &atual) const
{
    switch (codigo) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RC");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CC");
    case 99: return QStringLiteral("OUT");
    // A code outside the list keeps the kind the caller passed in.
    default: return atual;
    }
}

void RIDOzBancoC6::LerMotivos(const QString &linha, int, RIDOzTitulo &t) const
{
    // The occurrence has to be set on the title before this runs, because it decides whether the
    // line has reasons at all.
    const RIDOzTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    // Reasons are taken for these three rejections only; for other occurrences the positions are
    // left unread.
    if (tipo != toRetornoBaixaRejeitada && tipo != toRetornoInstrucaoRejeitada && tipo != toRetornoRegistroRecusado) return;
    // Indexes 377, 379 and 381: three codes of two characters at positions 378 to 383.
    for (int p = 377; p < 383; p += 2) {
        const QString motivo = linha.mid(p, 2);
        // "00" is an empty slot and is skipped without ending the loop, so "120034" yields 12 and
        // 34.
        if (motivo == QLatin1String("00")) continue;
        // Code and description are appended together, keeping the two lists of equal length and
        // index.
        t.MotivoRejeicaoComando.append(motivo);
        // Two characters of a table keyed by four digits: the reader has no text for them.
        t.DescricaoMotivoRejeicaoComando.append(QString());
    }
}

void RegistrarBancoC6()
{
    // The factory gives the caller ownership of the new bank; `b` is only the owner passed to the
    // constructor.
    RegistrarBanco(cobBancoC6, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoC6>(b); });
}
