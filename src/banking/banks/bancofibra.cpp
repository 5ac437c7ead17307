/*
 * Describes a bank's slip and CNAB 400 files on top of RIDOzBancoPine's records and reader. A
 * declaration built once supplies the profile, the modulus-10 digit, the free field and the record
 * layouts, and its field functions return text or refuse the title. The carteira has two
 * spellings, a letter or digit in the remittance and three digits under the check digit and in the
 * barcode, and two small functions convert between them. On return, the beneficiary is matched by
 * agreement code or, failing that, by agency and account, before position tables and overrides
 * fill the titles. CNAB 240 remittance is refused.
 */
#include "banking/banks/bancofibra.h"

#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// Shared by the refusal of the layout and the exception of the 240 header, so that both give the
// same message.
const QString kSem240Fibra = QStringLiteral("Não implementado CNAB240");

// Has no case for an unset date; the caller must sort that out first, as the discount date field
// does.
QString ddmmaaFibra(TDateTime d) { return d.toString(QStringLiteral("ddMMyy")); }

// Turns the stored carteira into the single character of the detail. Digits are compared as a
// number, so 110 and 0110 both give D and 121 gives 6. Text with other characters, or another
// number, gives its first character: D stays D, 112 gives 1. An empty carteira gives 0.
QString carteiraRemessaFibra(const QString &carteira)
{
    const int n = OnlyNumber(carteira) == carteira && !carteira.isEmpty() ? carteira.toInt() : -1;
    if (n == 110) return QStringLiteral("D");
    if (n == 121) return QStringLiteral("6");
    return carteira.isEmpty() ? QStringLiteral("0") : carteira.left(1);
}

// Returns the code its caller has already worked out, and exists to stop a title whose person has
// no inscription type before a code goes out for it.
QString pessoaFibra(C c, RIDOzPessoa p, const QString &quem, const QString &codigo)
{
    if (p == pNenhum) throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do %1 não foi informado").arg(quem));
    return codigo;
}

// The document decides, not the name: a guarantor with a name alone still appears at 352 of the
// detail but gets no record of its own.
bool temAvalistaFibra(const RIDOzTitulo &t) { return !t.Sacado().SacadoAvalista.CNPJCPF.isEmpty(); }

RegistroCnab avalistaFibra()
{
    RegistroCnab r = ComCampos(RIDOzBancoPine::Avalista400(QString()), QStringLiteral("Fibra 400: avalista tipo 5"), {
        Numerico(122, 2, QStringLiteral("inscrição do avalista"), [](C c) {
            return pessoaFibra(c, c.titulo->Sacado().SacadoAvalista.Pessoa, QStringLiteral("avalista"), c.banco.DefineTipoSacadoAvalista(*c.titulo)); }),
    });
    // Without this condition the record would be written for titles that have no guarantor, and
    // pessoaFibra could refuse them for lacking an inscription type they do not need.
    r.escrever = [](C c) { return temAvalistaFibra(*c.titulo); };
    return r;
}

// The declaration is built once and shared, so no lambda in it may hold on to a particular title
// or beneficiary.
std::shared_ptr<const DeclaracaoBanco> declaracaoFibra()
{
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoFibra");
        p.Numero = 224;
        p.Digito = 0;
        p.Nome = QStringLiteral("FIBRA");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 9;
        p.TamanhoCarteira = 3;
        p.LayoutVersaoArquivo = 22;
        p.OrientacoesBanco = {QString::fromUtf8("TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.")};
        // One digit: the slot, the box, the barcode and the detail all carry it.
        RegraDigito r;
        r.formula = frModulo10;
        r.inicial = 2;
        r.final = 1;
        r.atual = 2;
        d->digitoNossoNumero = r;
        // Seventeen digits, padded so that short settings do not shift the weights: agency 1,
        // carteira D and number 123 give 0001, 110 and 0000000123. The carteira goes through
        // CarteiraCodigoBarras, so D and 110 yield the same digit.
        d->documentoModulo = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return FormatarCampo(b.Cedente().Agencia(), 4, FormatoCampo::Zeros) +
                   FormatarCampo(RIDOzBancoFibra::CarteiraCodigoBarras(t->Carteira()), 3, FormatoCampo::Zeros) +
                   FormatarCampo(t->NossoNumero(), 10, FormatoCampo::Zeros);
        };
        // Fills the 25 positions of the barcode's free field: agency 4, carteira 3, Operacao 7,
        // number 10 and digit 1. The parts must match those of documentoModulo, or the digit at
        // the end would not belong to the digits before it.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            const RIDOzCedente &c = b.Cedente();
            return FormatarCampo(c.Agencia(), 4, FormatoCampo::Zeros) +
                   FormatarCampo(RIDOzBancoFibra::CarteiraCodigoBarras(t->Carteira()), 3, FormatoCampo::Zeros) +
                   FormatarCampo(c.Operacao, 7, FormatoCampo::Zeros) + FormatarCampo(t->NossoNumero(), 10, FormatoCampo::Zeros) +
                   b.CalcularDigitoVerificador(*t);
        };
        // The box shows the number as stored, while its digit is computed over the ten-digit form:
        // number 123 under carteira D prints 110/123- and the digit.
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return RIDOzBancoFibra::CarteiraCodigoBarras(t->Carteira()) + u'/' + t->NossoNumero() + u'-' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            const RIDOzCedente &c = b.Cedente();
            return FormatarCampo(c.Agencia(), 4, FormatoCampo::Zeros) + u'/' + FormatarCampo(c.Conta(), 9, FormatoCampo::Zeros);
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagavel em toda rede bancaria");
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("fibra"));
        const RegistroCnab detalhe = ComCampos(RIDOzBancoPine::Detalhe400(QString()), QStringLiteral("Fibra 400: detalhe tipo 1"), {
            CampoRegistro{63, 11, FormatoCampo::Brancos, QStringLiteral("nosso número"), [](C c) {
                // The digit is joined straight to the number as stored, without zeros in front, so
                // a three-digit number takes four of the 11 positions. Ten is the limit because
                // the eleventh place is needed for the digit.
                const QString nn = c.titulo->NossoNumero();
                if (nn.size() > 10) throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe nas 10 posições do campo").arg(nn));
                return nn + c.banco.CalcularDigitoVerificador(*c.titulo); }, {}, true},
            Zeros(74, 13), Brancos(87, 3),
            // The family's codes: "1" a fixed fine (its cents), "2" a rate (two decimals).
            Texto(90, 1, QStringLiteral("código da multa"), [](C c) {
                // The absence of a fine is tested first, so MultaValorFixo has no effect on a
                // title whose fine is zero.
                const RIDOzTitulo &t = *c.titulo;
                return !(t.PercentualMulta > Decimal()) ? QStringLiteral("0") : t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2"); }),
            Numerico(91, 13, QStringLiteral("multa"), [](C c) {
                // PercentualMulta holds the amount itself when the fine is fixed, so one
                // conversion serves both codes: a rate of 2% and an amount of 2,00 both give 200,
                // and the code at 90 tells them apart.
                return c.titulo->PercentualMulta > Decimal() ? PercentualX100(c.titulo->PercentualMulta) : QString(); }, true),
            Numerico(104, 2, QStringLiteral("dias da multa"), [](C c) {
                const RIDOzTitulo &t = *c.titulo;
                // Counts from the due date to the fine's date: due on the 10th with a fine from
                // the 12th gives 2. An unset date, or one before the due date, gives 0.
                const int dias = t.DataMulta > TDateTime() ? DiasEntre(t.Vencimento(), t.DataMulta) : 0;
                return QString::number(std::max(0, dias)); }, true),
            Texto(108, 1, QStringLiteral("carteira"), [](C c) { return carteiraRemessaFibra(c.titulo->Carteira()); }),
            Texto(111, 10, QStringLiteral("seu número"), [](C c) { return c.titulo->SeuNumero; }),
            Texto(148, 2, QStringLiteral("espécie"), [](C c) {
                // The table is searched in upper case; an unlisted species passes unchanged if it
                // has two characters and is refused otherwise, because the field could not hold it
                // whole.
                const QString especie = c.titulo->EspecieDoc.trimmed();
                bool achou = false;
                const QString codigo = c.banco.Declaracao().tabela->Especie(c400, especie.toUpper(), &achou);
                if (achou) return codigo;
                if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
                return especie; }),
            Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
            Texto(157, 4, QStringLiteral("instruções"), [](C c) { return c.banco.InstrucoesProtesto(*c.titulo); }),
            Texto(174, 6, QStringLiteral("data do desconto"), [](C c) {
                // The year goes out in two digits, so a date before 2000 could not be told from a
                // later one; it is taken as no discount date and written as zeros.
                const TDateTime d = c.titulo->DataDesconto;
                return d < TDateTime::encodeDate(2000, 1, 1) ? QStringLiteral("000000") : ddmmaaFibra(d); }),
            Texto(219, 2, QStringLiteral("tipo do pagador"), [](C c) {
                return pessoaFibra(c, c.titulo->Sacado().Pessoa, QStringLiteral("pagador"), c.banco.DefineTipoSacado(*c.titulo)); }),
            // The CEP's digits: "01310-100" kept as typed would lose its last digit to the hyphen.
            Numerico(327, 8, QStringLiteral("CEP"), [](C c) { return OnlyNumber(c.titulo->Sacado().CEP); }, true),
            Texto(352, 30, QStringLiteral("avalista"), [](C c) { return c.titulo->Sacado().SacadoAvalista.NomeAvalista; }),
            Brancos(382, 10),
            Numerico(392, 2, QStringLiteral("dias de protesto"), [](C c) { return QString::number(c.titulo->DiasDeProtesto()); }, true),
        });
        // The guarantor's record is listed last, after the invoices. NFe400 is called with its
        // default number of invoices to a record.
        d->layouts.append(LayoutEscrito(c400, {
            detalhe,
            RIDOzBancoPine::Mensagem400(QStringLiteral("Fibra 400: mensagens tipo 2"), 5, [](const RIDOzTitulo &t) { return t.Mensagem; }),
            RIDOzBancoPine::NFe400(QStringLiteral("Fibra 400: notas fiscais tipo 4")),
            avalistaFibra(),
        }, {RIDOzBancoPine::Cabecalho400(QStringLiteral("Fibra 400: header"), QStringLiteral("224"), QStringLiteral("FIBRA"))},
           {RIDOzBancoPine::Trailer400(QStringLiteral("Fibra 400: trailer"))}));
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoFibra::RIDOzBancoFibra(RIDOzBanco *owner) : RIDOzBancoPine(owner, declaracaoFibra()) {}

// Reverses carteiraRemessaFibra for the two special carteiras and returns anything else unchanged,
// so a carteira already stored as 110 stays 110. The check digit, the free field and the box all
// depend on it; a new pair has to be added in both functions.
QString RIDOzBancoFibra::CarteiraCodigoBarras(const QString &carteira)
{
    if (carteira == QLatin1String("D")) return QStringLiteral("110");
    if (carteira == QLatin1String("6")) return QStringLiteral("121");
    return carteira;
}

QString RIDOzBancoFibra::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240Fibra); }

QString RIDOzBancoFibra::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240Fibra : QString(); }

// The bank's own files carry zeros for the beneficiary code, whether the account has one or not:
// such a file is the account's by bank (already checked), CNPJ, agency and account.
void RIDOzBancoFibra::ConferirCedenteArquivo(const CedenteArquivo &ca, LeituraRetorno &leitura) const
{
    const RIDOzBoleto &b = Boleto();
    // The document is checked even when the beneficiary is to be read from the file; the code,
    // agency and account comparisons come after the early return and are skipped then.
    if (!ca.CNPJCPF.isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    if (b.LeCedenteRetorno) return;
    const RIDOzCedente &c = b.Cedente();
    // An empty code counts as zeros here, while a code with a letter in it does not and has to
    // match the settings.
    const bool semCodigo = OnlyNumber(ca.CodigoCedente) == ca.CodigoCedente && ca.CodigoCedente.toLongLong() == 0;
    if (!semCodigo) {
        const QString codigo = c.CodigoCedente.trimmed();
        // Compared as text, so leading zeros count. A code that matches settles the question, and
        // agency and account are not looked at.
        if (ca.CodigoCedente != codigo)
            throw Exception(QStringLiteral("Convênio: %1 do arquivo não correspondem aos dados do Cedente (%2)!")
                                .arg(ca.CodigoCedente, codigo.isEmpty() ? QStringLiteral("sem convênio") : QStringLiteral("convênio ") + codigo));
        return;
    }
    QString primeiro;
    const LinhasRetorno &linhas = leitura.Linhas();
    // The loop skips the header and the last line and stops at the first detail. A file without
    // details leaves the text empty, both numbers become 0, and the file is accepted below.
    for (int i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    // Agency at positions 18 to 21, account at 22 to 37.
    const QString agencia = primeiro.mid(17, 4).trimmed(), conta = primeiro.mid(21, 16).trimmed();
    const auto numero = [](const QString &s) { return OnlyNumber(s).toLongLong(); };
    if (numero(agencia) == 0 && numero(conta) == 0) return;  // the lines state no account either
    // The file may state the account with or without its digit: for account 12345 with digit 6,
    // both 12345 and 123456 are accepted. Comparing as numbers also ignores the zeros that fill
    // the field.
    const qint64 daConta = numero(c.Conta()), comDigito = numero(c.Conta() + c.ContaDigito);
    if (numero(agencia) != numero(c.Agencia()) || (numero(conta) != daConta && numero(conta) != comDigito))
        throw Exception(QStringLiteral("Agência %1 / conta %2 do arquivo não correspondem à agência %3 / conta %4 do Cedente!")
                            .arg(agencia, conta, c.Agencia(), QString::number(daConta) + (c.ContaDigito.isEmpty() ? QString() : u'-' + c.ContaDigito)));
}

// Positions count from 1. The carteira is taken from the file just when the beneficiary is too;
// otherwise the title keeps the one it has. The amount at 254 is stored both as received and as
// paid.
const QList<CampoRetorno> &RIDOzBancoFibra::CamposRetorno() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    static const QList<CampoRetorno> campos = {
        {38, 25, L::Texto, false, [](T &t, const V &v, R &) { t.SeuNumero = v.texto; }},
        {83, 3, L::Texto, false, [](T &t, const V &v, R &r) { if (r.Boleto().LeCedenteRetorno) t.setCarteira(v.texto); }},
        {111, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.DataOcorrencia = v.data; }},
        {117, 10, L::Texto, false, [](T &t, const V &v, R &) { t.NumeroDocumento = v.texto; }},
        {119, 6, L::DataDDMMAA, true, [](T &t, const V &v, R &) { t.setVencimento(v.data); }},
        {153, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.setValorDocumento(v.valor); }},
        {166, 3, L::Vista, false, [](T &t, const V &v, R &) { t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.bruto, -1); }},
        {169, 4, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; t.Liquidacao.Origem.clear(); }},
        {176, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDespesaCobranca = v.valor; }},
        {215, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorIOF = v.valor; }},
        {228, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorAbatimento = v.valor; }},
        {241, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorDesconto = v.valor; }},
        {254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorRecebido = v.valor; t.ValorPago = v.valor; }},
        {267, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorMoraJuros = v.valor; }},
    };
    return campos;
}

// The species already on the title is ignored, so code 1 gives 01 and a missing code, read as 0,
// replaces it with 00.
QString RIDOzBancoFibra::EspecieRetorno(int codigo, const QString &) const { return QString::number(codigo).rightJustified(2, u'0'); }

// The bank's own position is 90-91; a file that leaves it blank carries the code where the family
// does (109-110).
int RIDOzBancoFibra::CodigoOcorrencia(const QString &linha) const
{
    // Blank is tested, not zero: 06 at 90-91 gives 6 and 00 there gives 0, while two blanks send
    // the reading to 109-110.
    const QStringView v(linha);
    return LeituraRetorno::Inteiro(v.mid(89, 2).trimmed().isEmpty() ? v.mid(108, 2) : v.mid(89, 2));
}

// For a refused record, positions 241 to 380 hold 140 characters of message; in other lines the
// same place holds discount, received amount and interest. The test therefore keeps amounts from
// being stored as a reason, and the occurrence must be set before this runs. The text is appended
// untrimmed and no reason code is recorded.
void RIDOzBancoFibra::LerMotivos(const QString &linha, int, RIDOzTitulo &t) const
{
    if (t.OcorrenciaOriginal.Tipo != toRetornoRegistroRecusado) return;
    t.DescricaoMotivoRejeicaoComando.append(linha.mid(240, 140));
}

void RegistrarBancoFibra()
{
    RegistrarBanco(cobBancoFibra, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoFibra>(b); });
}
