/*
 * Describes the bank as shared data and adds the few steps the data cannot express. The
 * declaration starts from C6's records, overlays this bank's fields, closes the file with Pine's
 * trailer and supplies the slip's texts through named providers. Writing goes through the Bradesco
 * family's methods, and the lines they add are then stripped of accents in place. Reading lets the
 * shared header reader run first, overwrites the beneficiary with this bank's columns, checks it
 * against the configured one and only then reads the titles. The 240 layout is refused.
 */
#include "banking/banks/bancopefisa.h"

#include "banking/banks/bancoc6.h"
#include "banking/banks/bancopine.h"
#include "banking/banks/comum.h"
#include "banking/core/banco.h"
#include "banking/core/boleto.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace {

using C = const ContextoRegistro &;

// One text for both refusals of the 240 layout, the answer of RecusaLayoutRemessa and the
// exception of GerarRegistroHeader240, so the user reads the same message either way.
const QString kSem240Pefisa = QStringLiteral("Não implementado CNAB240");

// Accents removed first, then the letters a to z upper-cased: "São Paulo" is "SAO PAULO".
QString semAcentosPefisa(const QString &linha)
{
    QString s = VIRaUtil::TiraAcentos(linha);
    // Each letter is replaced by exactly one other ('a', 97, becomes 'A', 65), so this loop does
    // not shift the columns of a finished line.
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return s;
}

// Cleans the entries from `inicio` to the end. The caller takes `inicio` from the list's size
// before writing, so lines of earlier titles are not processed again, and nothing happens when no
// line was added.
void semAcentosDesdePefisa(ExecucaoRemessa &execucao, qsizetype inicio)
{
    QStringList &e = execucao.Entradas();
    for (qsizetype i = inicio; i < e.size(); ++i) e[i] = semAcentosPefisa(e[i]);
}

// The message lines from the second, at most four.
QStringList linhasMensagemPefisa(const RIDOzTitulo &t) { return t.Mensagem.mid(1, 4); }

// A number's digits as a number ("0012345-6" and "123456" alike), for codes held with or without zeros.
QString valorPefisa(const QString &texto) { return QString::number(OnlyNumber(texto).toLongLong()); }

std::shared_ptr<const DeclaracaoBanco> declaracaoPefisa()
{
    // Built on the first call and then shared as const by the bank objects, so the functions
    // stored in it must take the beneficiary and title from their arguments and keep no state of
    // their own.
    static const std::shared_ptr<const DeclaracaoBanco> d = [] {
        auto d = std::make_shared<DeclaracaoBanco>();
        PerfilBanco &p = d->perfil;
        p.Classe = QStringLiteral("RIDOzBancoPefisa");
        p.Numero = 174;
        p.Digito = 0;
        p.Nome = QStringLiteral("PEFISA");
        p.TamanhoMaximoNossoNum = 10;
        p.TamanhoAgencia = 4;
        p.TamanhoConta = 12;
        p.TamanhoCarteira = 2;
        p.LayoutVersaoArquivo = 22;
        p.LayoutVersaoLote = 0;
        RIDOzBancoC6::DeclararDigito(*d);
        // A carteira or nosso número longer than its positions makes the field longer than 25, and the barcode is refused.
        d->campoLivre = [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            // 12 + 10 + 2 + 1 = 25 digits. Code "12345", nosso número "678" and carteira "1", not
            // issued by the client, give "000000012345" "0000000678" "01" "3". The padding
            // lengthens short values but does not cut long ones.
            const RIDOzCedente &c = b.Cedente();
            return OnlyNumber(c.CodigoCedente).rightJustified(12, u'0') + t->NossoNumero().rightJustified(10, u'0') +
                   t->Carteira().rightJustified(2, u'0') + (c.ResponEmissao == tbCliEmite ? u'4' : u'3');
        };
        d->provedores.insert(QStringLiteral("MontarCampoNossoNumero"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            return u'0' + t->Carteira() + t->NossoNumero() + u' ' + b.CalcularDigitoVerificador(*t);
        });
        d->provedores.insert(QStringLiteral("MontarCampoCodigoCedente"), [](const RIDOzBancoClass &b, const RIDOzTitulo *) {
            return b.Cedente().Agencia() + u'/' + b.Cedente().CodigoCedente;
        });
        d->provedores.insert(QStringLiteral("GetLocalPagamento"), [](const RIDOzBancoClass &, const RIDOzTitulo *) {
            return QStringLiteral("Pagavel em toda rede bancaria");
        });
        d->provedores.insert(QStringLiteral("DefineEspecieDoc"), [](const RIDOzBancoClass &b, const RIDOzTitulo *t) {
            bool achou = false;
            // The search uses the trimmed, upper-cased species, so "dm " is looked up as "DM".
            // When it is not found the text comes back exactly as typed, and the two-character
            // check of the detail record decides whether it can be sent.
            const QString codigo = b.Declaracao().tabela->Especie(c400, t->EspecieDoc.trimmed().toUpper(), &achou);
            return achou ? codigo : t->EspecieDoc;
        });
        d->tabela = TabelaCodigos::Embutida(QStringLiteral("pefisa"));

        // C6's header is kept except for columns 109 to 120, which are blanked here.
        const RegistroCnab cabecalho = ComCampos(RIDOzBancoC6::Cabecalho400C6(QString()), QStringLiteral("Pefisa 400: header"), {Brancos(109, 12)});
        const RegistroCnab detalhe = ComCampos(RIDOzBancoC6::Detalhe710(QString()), QStringLiteral("Pefisa 710: detalhe tipo 1"), {
            Fixo(1, 1, QStringLiteral("1")),
            Texto(2, 2, QStringLiteral("inscrição do beneficiário"), [](C c) {
                if (c.cedente.TipoInscricao() == pNenhum) throw RecusaTitulo(c, QStringLiteral("o tipo de inscrição do beneficiário não foi informado"));
                return c.banco.DefineTipoInscricao().rightJustified(2, u'0'); }),
            CampoRegistro{18, 12, FormatoCampo::Brancos, QStringLiteral("código de transmissão"), [](C c) { return c.cedente.CodigoTransmissao; }, {}, true},
            Texto(63, 12, QStringLiteral("nosso número"), [](C c) {
                // A zero, ten characters and the check digit fill columns 63 to 74. An eleventh
                // character would make 13 and push the digit out of the field, so the title is
                // refused instead.
                const QString nn = c.titulo->NossoNumero();
                if (nn.size() > 10) throw RecusaTitulo(c, QStringLiteral("o nosso número %1 não cabe nas 10 posições do campo").arg(nn));
                return u'0' + nn + c.banco.CalcularDigitoVerificador(*c.titulo); }),
            Brancos(75, 32),
            Texto(148, 2, QStringLiteral("espécie"), [](C c) {
                const QString especie = c.banco.DefineEspecieDoc(*c.titulo);
                if (especie.size() != 2) throw RecusaTitulo(c, QStringLiteral("a espécie \"%1\" não tem as 2 posições do campo").arg(especie));
                return especie; }),
            Texto(150, 1, QStringLiteral("aceite"), [](C c) { return c.banco.DefineAceite(*c.titulo); }),
            Brancos(352, 30),
        });
        RegistroCnab mensagem = ComCampos(RIDOzBancoC6::Mensagem400C6(QString()), QStringLiteral("Pefisa 400: mensagens tipo 2"), {
            Texto(2, 320, QStringLiteral("mensagens"), [](C c) {
                // Each line is padded to its own 80 columns, which keeps the second at column 82
                // even when the first is short. Four lines make the 320 columns of the field.
                QString texto;
                for (const QString &l : linhasMensagemPefisa(*c.titulo)) texto += FormatarCampo(l, 80, FormatoCampo::Brancos);
                return texto; }),
        });
        // The first message line is not sent, so a title with a single line has nothing for this
        // record. The test must stay in step with the lines linhasMensagemPefisa skips.
        mensagem.escrever = [](C c) { return c.titulo->Mensagem.size() > 1; };
        LayoutBanco l = LayoutEscrito(c400, {detalhe, mensagem}, {cabecalho}, {RIDOzBancoPine::Trailer400(QStringLiteral("Pefisa 400: trailer"))});
        // The detail has its own width because it is longer than the 400 columns of the trailer
        // borrowed from Pine.
        l.larguraDetalhe = 710;
        d->layouts.append(l);
        return d;
    }();
    return d;
}

}  // namespace

RIDOzBancoPefisa::RIDOzBancoPefisa(RIDOzBanco *owner) : RIDOzBancoFamiliaBradesco(owner, declaracaoPefisa()) {}

QString RIDOzBancoPefisa::CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const
{
    return RIDOzBancoC6::MotivoC6(*this, tipo, codigo);
}

void RIDOzBancoPefisa::GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const
{
    // Must be read before the base method appends the header; afterwards the index would point
    // past the new line and leave its accents in place.
    const qsizetype inicio = execucao.Entradas().size();
    RIDOzBancoFamiliaBradesco::GerarRegistroHeader400(numeroRemessa, execucao);
    semAcentosDesdePefisa(execucao, inicio);
}

void RIDOzBancoPefisa::GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const
{
    const qsizetype inicio = execucao.Entradas().size();
    RIDOzBancoFamiliaBradesco::GerarRegistroTransacao400(t, execucao);
    semAcentosDesdePefisa(execucao, inicio);
}

QString RIDOzBancoPefisa::GerarRegistroHeader240(int, ExecucaoRemessa &) const { throw Exception(kSem240Pefisa); }

QString RIDOzBancoPefisa::RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const { return layout == c240 ? kSem240Pefisa : QString(); }

const QList<CampoRetorno> &RIDOzBancoPefisa::CamposTitulo400() const
{
    using L = LeituraCampo;
    using T = RIDOzTitulo;
    using V = ValorLido;
    using R = LeituraRetorno;
    // The family's fields are copied and extended once. Positions count from 1 here, while the
    // `mid` calls of LerRetorno400 count from 0: field 254 starts at index 253.
    static const QList<CampoRetorno> campos = [] {
        QList<CampoRetorno> c = CamposRetorno400();
        c << CampoRetorno{254, 13, L::Centavos, false, [](T &t, const V &v, R &) { t.ValorPago = v.valor; }}
          << CampoRetorno{166, 3, L::Texto, false, [](T &t, const V &v, R &) {
                 t.Liquidacao.Banco = LeituraRetorno::Inteiro(v.texto, -1);
                 t.Liquidacao.Origem.clear(); }}
          << CampoRetorno{169, 4, L::Texto, false, [](T &t, const V &v, R &) { t.Liquidacao.Agencia = v.texto; }};
        return c;
    }();
    return campos;
}

void RIDOzBancoPefisa::LerRetorno400(LeituraRetorno &leitura) const
{
    const LinhasRetorno &linhas = leitura.Linhas();
    CedenteArquivo &ca = LerCabecalhoRetorno400(*this, leitura);
    const QString header = linhas.value(0);
    QString primeiro;
    // Finds the first title line, leaving out the header and the last line. `primeiro` stays empty
    // when there is none, and the inscription check below is then skipped.
    for (qsizetype i = 1; i + 1 < linhas.size() && primeiro.isEmpty(); ++i)
        if (linhas[i].startsWith(u'1')) primeiro = linhas[i];
    ca.Nome.clear();
    ca.CodigoCedente = header.mid(38, 12).trimmed();
    ca.Conta = header.mid(26, 11).trimmed();
    ca.ContaDigito = header.mid(37, 1).trimmed();
    ca.ContaComCodigo = true;
    const QString codigoEmpresa = ca.Conta + ca.ContaDigito;
    leitura.NumeroArquivo = LeituraRetorno::Inteiro(header.mid(108, 5));
    // A date of zeros or blanks is not converted, so the field keeps the value it had.
    if (LeituraRetorno::Inteiro(header.mid(94, 6)) > 0) leitura.DataArquivo = leitura.DataDDMMAA(header.mid(94, 6));
    if (LeituraRetorno::Inteiro(header.mid(379, 6)) > 0) leitura.DataCreditoLanc = leitura.DataDDMMAA(header.mid(379, 6));
    const bool cpf = LeituraRetorno::Inteiro(primeiro.mid(1, 2)) == 11;
    ca.TipoInscricao = cpf ? pFisica : pJuridica;
    // The inscription takes 14 columns from index 3. A CPF has 11 digits and sits at their end,
    // hence index 6.
    ca.CNPJCPF = primeiro.isEmpty() ? QString() : cpf ? primeiro.mid(6, 11) : primeiro.mid(3, 14);
    // The file's beneficiary against the configured one, before any title is handed over: the
    // account with its digit is the transmission code and the account (compared as numbers).
    const RIDOzBoleto &b = Boleto();
    if (!ca.CNPJCPF.trimmed().isEmpty()) ValidarDadosRetorno(QString(), QString(), false, ca.CNPJCPF);
    const RIDOzCedente &c = b.Cedente();
    // Skipped when LeCedenteRetorno is set. Otherwise both comparisons must hold: a file with
    // account "00000123456" and digit "7" matches a transmission code "1234567" and an account
    // "123456" with digit "7", since leading zeros do not count.
    if (!b.LeCedenteRetorno &&
        (valorPefisa(codigoEmpresa) != valorPefisa(c.CodigoTransmissao) || valorPefisa(codigoEmpresa) != valorPefisa(c.Conta() + c.ContaDigito)))
        throw Exception(QStringLiteral("Código da Empresa do arquivo inválido"));
    LerTitulos400(leitura);
    // A file without titles is a warning placed at its last line, not a failure.
    if (leitura.TotalTitulos() == 0) leitura.Avisar(linhas.size(), QStringLiteral("arquivo sem títulos"));
}

void RegistrarBancoPefisa()
{
    RegistrarBanco(cobBancoPefisa, [](RIDOzBanco *b) { return std::make_unique<RIDOzBancoPefisa>(b); });
}
