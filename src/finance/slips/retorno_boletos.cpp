#include "finance/slips/retorno_boletos.h"

#include "cash/contas/baixa.h"
#include "finance/slips/montador_boleto.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <set>

namespace Boletos {

namespace {

QString semBoletoDoRetorno() { return QStringLiteral("Nenhum boleto desta conta tem este título."); }
QString emMaisDeUmBoleto() { return QStringLiteral("Nosso número em mais de um boleto desta conta"); }
QString contaJaRecebida() { return QStringLiteral("Conta já recebida: não baixada."); }
// A list slip's receivables are settled in order at their values, the last taking the rest: a
// payment that leaves the last nothing (or less) would book it received at zero or below.
QString pagoAbaixoDoBoleto(const Currency& pago, const Currency& outras)
{
    return QStringLiteral("Valor pago (%1) não cobre as outras contas do boleto (%2): não baixado; confira e baixe à mão.")
        .arg(pago.toStringBR(2, true), outras.toStringBR(2, true));
}
bool ehPagoAbaixoDoBoleto(const QString& situacao) { return situacao.startsWith(QStringLiteral("Valor pago (")); }
// A receivable received in part at the register after its slip went to the bank: the bank still
// collects the slip's registered amount, so its payment settled as any other would book the part
// paid twice as interest.
QString recebidaEmParteDepoisDaRemessa()
{
    return QStringLiteral("Conta recebida em parte no caixa depois que o boleto foi enviado ao banco: não baixada; o "
                          "banco recebeu o valor do boleto, confira e baixe à mão.");
}
QString abertaNoBoletoRecebido()
{
    return QStringLiteral("Conta em aberto de um boleto com outra conta já recebida: não baixada; confira e baixe à mão.");
}

// A receivable a title points at.
struct ReceberDoRetorno {
    int lancamento = 0;
    QString cliente, documento, abc;
    Currency valor;
    int boleto = 0;    // the slip row it is on
    QString carteira;  // that slip's
};

// What one title of the file settles.
struct GrupoDoRetorno {
    const RIDOzTitulo* titulo = nullptr;
    std::vector<ReceberDoRetorno> receber;  // key order; a list slip has several
    QString ambiguo;  // the slips the number names when the title does not tell which
};

std::vector<ReceberDoRetorno> lerReceberDoRetorno(QSqlDatabase db, const QString& condicao, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT r.lancamento, r.nome_cliente, COALESCE(r.documento::text, ''), r.abc, r.valor, "
                                    "b.lancamento, COALESCE(b.carteira, '') FROM receber r JOIN boletos b ON "
                                    "b.lancamento = r.boleto_referencia WHERE "
                                    "b.codigo_conta = :pConta AND b.excluido = false AND ") +
                         condicao + QStringLiteral(" ORDER BY r.lancamento"),
                     p);
    std::vector<ReceberDoRetorno> r;
    while (q.next()) {
        ReceberDoRetorno x;
        x.lancamento = q.value(0).toInt();
        x.cliente = q.value(1).toString();
        x.documento = q.value(2).toString();
        x.abc = q.value(3).toString();
        x.valor = Currency::fromString(q.value(4).toString());
        x.boleto = q.value(5).toInt();
        x.carteira = q.value(6).toString();
        r.push_back(x);
    }
    return r;
}

// The stored title number of a title of the file, by the bank's own rule for its layout.
qint64 numeroDoTitulo(const RIDOzBoleto& b, const RIDOzTitulo& t)
{
    bool ok = false;
    const qint64 n = b.Banco().BancoClass()->NossoNumeroDoTitulo(t, b.LayoutRemessa).toLongLong(&ok);
    return ok ? n : 0;
}

// What the customer paid: the layout's paid field (interest included, as every bank writes it); a
// reader whose layout has none gives the credit.
Currency valorPagoDoTitulo(const RIDOzTitulo& t) { return t.ValorPago > Currency() ? t.ValorPago : t.ValorRecebido; }

// The receivables of the account's live slips by title number, for every number of the file at once.
std::map<qint64, std::vector<ReceberDoRetorno>> receberPorNumero(QSqlDatabase db, int conta,
                                                                 const std::vector<qint64>& numeros)
{
    std::map<qint64, std::vector<ReceberDoRetorno>> r;
    if (numeros.empty()) return r;
    QStringList l;
    for (qint64 n : numeros) l << QString::number(n);
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT r.nosso_numero, r.lancamento, r.nome_cliente, COALESCE(r.documento::text, ''), "
                                    "r.abc, r.valor, b.lancamento, COALESCE(b.carteira, '') FROM receber r JOIN boletos b "
                                    "ON b.lancamento = r.boleto_referencia "
                                    "WHERE b.codigo_conta = :pConta AND b.excluido = false AND r.nosso_numero = "
                                    "ANY(CAST(:pNN AS bigint[])) ORDER BY r.lancamento"),
                     {{QStringLiteral(":pConta"), conta}, {QStringLiteral(":pNN"), funcoes::ListaArray(l)}});
    while (q.next()) {
        ReceberDoRetorno x;
        x.lancamento = q.value(1).toInt();
        x.cliente = q.value(2).toString();
        x.documento = q.value(3).toString();
        x.abc = q.value(4).toString();
        x.valor = Currency::fromString(q.value(5).toString());
        x.boleto = q.value(6).toInt();
        x.carteira = q.value(7).toString();
        r[q.value(0).toLongLong()].push_back(x);
    }
    return r;
}

bool mesmaCarteira(const QString& a, const QString& b)
{
    const QString x = a.trimmed(), y = b.trimmed();
    bool nx = false, ny = false;
    const qint64 ix = x.toLongLong(&nx), iy = y.toLongLong(&ny);
    return nx && ny ? ix == iy : x.compare(y, Qt::CaseInsensitive) == 0;
}

// The receivables of the one slip a number names. A list slip or a sale's slip keeps its
// receivables together; two slips carrying one number (each carteira counts on its own, a counter
// started again) are told apart by the carteira the bank gives back, else by nobody: the slips
// are named in `ambiguo` and nothing is settled, for one payment never settles two titles.
std::vector<ReceberDoRetorno> receberDeUmBoleto(const std::vector<ReceberDoRetorno>& todos, const RIDOzTitulo& t,
                                                QString& ambiguo)
{
    const auto boletos = [](const std::vector<ReceberDoRetorno>& l) {
        std::set<int> b;
        for (const auto& r : l) b.insert(r.boleto);
        return b;
    };
    if (boletos(todos).size() <= 1) return todos;
    std::vector<ReceberDoRetorno> daCarteira;
    for (const auto& r : todos)
        if (mesmaCarteira(r.carteira, t.Carteira())) daCarteira.push_back(r);
    if (!daCarteira.empty() && boletos(daCarteira).size() == 1) return daCarteira;
    QStringList nomes;
    for (int b : boletos(daCarteira.empty() ? todos : daCarteira)) nomes << QString::number(b);
    ambiguo = emMaisDeUmBoleto() +
              QStringLiteral(" (boletos %1): não baixado; confira e baixe à mão.").arg(nomes.join(QStringLiteral(", ")));
    return {};
}

// A sale's slip by its document "1234-2": the receivable of that document and instalment on one of
// the account's slips (for a title whose number no slip of the account carries).
std::vector<ReceberDoRetorno> receberDoDocumento(QSqlDatabase db, int conta, const RIDOzTitulo& t)
{
    const QString doc = t.NumeroDocumento.trimmed();
    const int traco = doc.indexOf(u'-');
    if (traco <= 0) return {};
    bool docOk = false, parcOk = false;
    const int nDoc = doc.left(traco).trimmed().toInt(&docOk);
    const int nParc = doc.mid(traco + 1).trimmed().toInt(&parcOk);
    if (!docOk || !parcOk) return {};
    auto r = lerReceberDoRetorno(db, QStringLiteral("r.documento = :pDoc AND split_part(r.abc, '/', 1) = :pParc"),
                                 {{QStringLiteral(":pConta"), conta},
                                  {QStringLiteral(":pDoc"), nDoc},
                                  {QStringLiteral(":pParc"), QString::number(nParc)}});
    if (r.size() > 1) r.resize(1);
    return r;
}

// A plain slip by its document, the slip's own key: the receivables of that one live slip of the
// account that no sale made (a sale's slip sends "sale-instalment"). A slip row's key is unique and a
// receivable sits on one slip at a time, so the document names one title: one receivable, or the
// receivables of one list slip, settled as one as when matched by number.
std::vector<ReceberDoRetorno> receberDoBoleto(QSqlDatabase db, int conta, const RIDOzTitulo& t)
{
    const QString doc = t.NumeroDocumento.trimmed();
    if (doc.isEmpty() || doc.size() > 9) return {};
    for (const QChar c : doc)
        if (c < u'0' || c > u'9') return {};
    const int boleto = doc.toInt();
    if (boleto <= 0) return {};
    return lerReceberDoRetorno(db, QStringLiteral("b.lancamento = :pBol AND COALESCE(b.numero_venda, 0) <= 0"),
                               {{QStringLiteral(":pConta"), conta}, {QStringLiteral(":pBol"), boleto}});
}

// The layout's bank numbers its titles itself: the shop's title is known by its document alone.
bool tituloPeloDocumento(const RIDOzBoleto& b)
{
    const LayoutBanco* l = b.Banco().BancoClass()->Layout(b.LayoutRemessa);
    return l && l->nossoNumeroRetorno.peloDocumento;
}

// The digits of a number without its leading zeros ("" for none or zero).
QString significativos(const QString& s)
{
    QString d;
    for (const QChar c : s)
        if (c >= u'0' && c <= u'9') d += c;
    while (d.startsWith(u'0')) d.remove(0, 1);
    return d;
}

// Whether a registered account is the beneficiary a file's header states: the same agency and the
// same account (with or without its digit, on either side); a header without the account, by the
// beneficiary code, else by the convênio.
bool contaDoArquivo(const QSqlRecord& c, const CedenteArquivo& ca)
{
    const auto t = [&](const char* n) { return c.value(QLatin1String(n)).toString(); };
    if (significativos(t("numero_agencia")) != significativos(ca.Agencia)) return false;
    if (const QString conta = significativos(ca.Conta); !conta.isEmpty()) {
        const QString comDigito = significativos(ca.Conta + ca.ContaDigito);
        const QString nConta = significativos(t("n_conta")), nContaDigito = significativos(t("n_conta") + t("digito_conta"));
        return conta == nConta || conta == nContaDigito || comDigito == nContaDigito || comDigito == nConta;
    }
    if (const QString codigo = significativos(ca.CodigoCedente); !codigo.isEmpty())
        return codigo == significativos(t("codigo_cedente"));
    const QString convenio = significativos(ca.Convenio);
    return !convenio.isEmpty() && convenio == significativos(t("codigo_convenio"));
}

QString bancoSemBrancos(const QString& s) { return QString(s).remove(u' ').toUpper(); }

// A file whose header states another account of the shop at this bank, and not the one chosen, is
// refused naming it: some banks' readers check the holder's CNPJ alone, and each account numbers its
// titles from its own counter, so another account's payments would settle this one's slips. A
// header that states no agency, or an account the shop has not registered, is left to the reader.
void conferirContaDoArquivo(QSqlDatabase db, int conta, const CedenteArquivo& ca, const QString& nome)
{
    if (!ca.lido || significativos(ca.Agencia).isEmpty()) return;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, nome_conta, nome_banco, numero_agencia, n_conta, digito_conta, "
                                       "codigo_cedente, codigo_convenio FROM contas ORDER BY codigo"));
    QString banco;
    bool escolhida = false;
    std::vector<QSqlRecord> outras;
    while (q.next()) {
        const QSqlRecord r = q.record();
        if (r.value(0).toInt() == conta) {
            banco = bancoSemBrancos(r.value(2).toString());
            escolhida = contaDoArquivo(r, ca);
        } else if (contaDoArquivo(r, ca)) {
            outras.push_back(r);
        }
    }
    if (escolhida) return;
    for (const QSqlRecord& r : outras) {
        if (bancoSemBrancos(r.value(2).toString()) != banco) continue;
        throw ERetornoBoleto(QStringLiteral("O arquivo de retorno %1 é da conta %2 - %3 (agência %4, conta %5), não da "
                                            "conta escolhida (%6): escolha a conta do arquivo. Nenhum título foi baixado.")
                                 .arg(nome)
                                 .arg(r.value(0).toInt())
                                 .arg(r.value(1).toString().trimmed(), r.value(3).toString().trimmed(),
                                      r.value(4).toString().trimmed())
                                 .arg(conta));
    }
}

QDate dataDoCredito(const RIDOzTitulo& t, const QDate& hoje)
{
    if (t.DataCredito > TDateTime()) return t.DataCredito.toQDate();
    if (t.DataOcorrencia > TDateTime()) return t.DataOcorrencia.toQDate();
    return hoje;
}

LinhaRetorno linhaDoRetorno(const RIDOzTitulo& t, const ReceberDoRetorno& r, const QDate& data)
{
    LinhaRetorno l;
    l.cliente = r.cliente;
    l.documento = r.documento;
    l.abc = r.abc;
    l.valor = r.valor;
    l.nossoNumero = t.NossoNumero();
    l.dataRecebimento = data;
    return l;
}

}  // namespace

bool ResultadoRetorno::Completo() const
{
    // a paid title left unsettled (unknown, received by hand, named twice, ...) is the clerk's to see
    return avisos.isEmpty() && desconhecidos == 0 && ambiguos == 0 && pendentes == 0 && abaixo == 0 && emParte == 0 &&
           std::all_of(linhas.begin(), linhas.end(), [](const LinhaRetorno& l) { return l.baixada; });
}

QString MensagemDoRetorno(const ResultadoRetorno& r)
{
    if (r.baixadas > 0 && r.Completo()) return QStringLiteral("Contas á receber atualizadas com sucesso!");
    QStringList m;
    m << (r.baixadas > 0 ? QStringLiteral("%1 conta(s) á receber baixada(s); confira o que o arquivo não baixou:").arg(r.baixadas)
                         : QStringLiteral("Nenhuma conta á receber foi baixada por este arquivo."));
    if (r.desconhecidos > 0)
        m << QStringLiteral("%1 título(s) pago(s) que nenhum boleto desta conta tem (veja a lista).").arg(r.desconhecidos);
    if (r.ambiguos > 0)
        m << QStringLiteral("%1 título(s) pago(s) cujo nosso número está em mais de um boleto desta conta, não baixado(s): "
                            "baixe-o(s) à mão (veja a lista).")
                 .arg(r.ambiguos);
    if (r.pendentes > 0)
        m << QStringLiteral("%1 conta(s) em aberto de boleto(s) com outra conta já recebida, não baixada(s): confira e "
                            "baixe-a(s) à mão (veja a lista).")
                 .arg(r.pendentes);
    if (r.abaixo > 0)
        m << QStringLiteral("%1 título(s) pago(s) de boleto de lista com valor que não cobre as contas dele, não baixado(s): "
                            "confira e baixe à mão (veja a lista).")
                 .arg(r.abaixo);
    if (r.emParte > 0)
        m << QStringLiteral("%1 título(s) pago(s) de boleto com conta recebida em parte no caixa depois do envio ao banco, "
                            "não baixado(s): confira e baixe à mão (veja a lista).")
                 .arg(r.emParte);
    int repetidos = 0;
    for (const LinhaRetorno& l : r.linhas)
        if (!l.baixada && !l.situacao.isEmpty() && l.situacao != semBoletoDoRetorno() &&
            !l.situacao.startsWith(emMaisDeUmBoleto()) && l.situacao != abertaNoBoletoRecebido() &&
            !ehPagoAbaixoDoBoleto(l.situacao) && l.situacao != recebidaEmParteDepoisDaRemessa())
            ++repetidos;
    if (repetidos > 0) m << QStringLiteral("%1 conta(s) já recebida(s) ou repetida(s) no arquivo, não baixada(s).").arg(repetidos);
    if (!r.avisos.isEmpty()) {
        m << QStringLiteral("Avisos da leitura (linhas ignoradas ou corrigidas):");
        m << r.avisos;
    }
    return m.join(QStringLiteral("\r\n"));
}

bool EhLiquidacao(RIDOzTipoOcorrencia tipo)
{
    switch (tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoLiquidadoOnLine:
    case toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor:
    case toRetornoLiquidadoTituloDescontado:
        return true;
    default:
        return false;
    }
}

RetornoBoletos::RetornoBoletos(QSqlDatabase db, int estacao)
    : m_db(db), m_estacao(estacao), m_boleto(std::make_unique<RIDOzBoleto>())
{
}

RetornoBoletos::~RetornoBoletos() = default;

void RetornoBoletos::ConfigurarConta(int conta)
{
    try {
        QSqlQuery q(m_db);
        funcoes::Executa(q,
                         QStringLiteral("SELECT c.*, pn.emitente_bairro, pn.emitente_cep, pn.emitente_complemento, "
                                        "pn.emitente_logradouro, pn.emitente_razaosocial, pn.emitente_telefone FROM contas "
                                        "c LEFT JOIN LATERAL (SELECT * FROM parametros_nota WHERE estacao = :pEst ORDER BY "
                                        "loja LIMIT 1) pn ON true WHERE c.codigo = :wCOD"),
                         {{QStringLiteral(":pEst"), m_estacao}, {QStringLiteral(":wCOD"), conta}});
        if (!q.next()) throw ERetornoBoleto(QStringLiteral("Conta bancária %1 não encontrada!").arg(conta));
        const QSqlRecord r = q.record();
        const auto t = [&](const char* c) { return r.value(QLatin1String(c)).toString(); };
        Beneficiario b;
        b.pessoaFisica = t("pessoa").trimmed().toUpper() == QLatin1String("F");
        b.agencia = t("numero_agencia");
        b.digitoAgencia = t("digito_agencia");
        b.conta = t("n_conta");
        b.digitoConta = t("digito_conta");
        b.convenio = t("codigo_convenio");
        b.codigoCedente = t("codigo_cedente");
        b.codigoTransmissao = t("codigo_transmissao");
        b.operacao = t("operacao");
        b.cidade = t("nome_cidade");
        b.uf = t("nome_estado");
        b.cpfCnpj = t("cpf_cnpj");
        b.bairro = t("emitente_bairro");
        b.cep = t("emitente_cep");
        b.complemento = t("emitente_complemento");
        b.logradouro = t("emitente_logradouro");
        b.nome = t("emitente_razaosocial");
        b.telefone = t("emitente_telefone");
        auto novo = std::make_unique<RIDOzBoleto>();
        // The file must be this account's: neither another bank nor another beneficiary is taken over.
        novo->LeCedenteRetorno = false;
        novo->TrocaBancoPeloRetorno = false;
        MontadorBoleto m(*novo);
        m.Preparar(t("nome_banco"), QString(), b);
        m_boleto = std::move(novo);
        m_conta = conta;
        m_lido = false;
    } catch (const std::exception&) {
        throw ERetornoBoleto(QStringLiteral("Ocorreu erro no momento de configurar o banco, tente  novamente!"));
    }
}

void RetornoBoletos::LerArquivo(const QString& caminho)
{
    if (m_conta <= 0) throw ERetornoBoleto(QStringLiteral("Selecione um Banco para importar o arquivo de remessa"));
    m_lido = false;
    const QFileInfo fi(caminho);
    const QString nome = QDir::toNativeSeparators(fi.absoluteFilePath());
    if (!fi.isFile()) throw ERetornoBoleto(QStringLiteral("O arquivo de retorno %1 não foi encontrado.").arg(nome));
    if (fi.size() == 0)
        throw ERetornoBoleto(QStringLiteral("O arquivo de retorno %1 está vazio (0 bytes): não há títulos para baixar.").arg(nome));
    try {
        m_boleto->NomeArqRetorno = fi.fileName();
        m_boleto->DirArqRetorno = fi.absolutePath();
        m_boleto->LerRetorno();
    } catch (const Exception& e) {
        m_boleto->ListadeBoletos().Clear();
        throw ERetornoBoleto(QStringLiteral("Arquivo retorno inválido.\r") + nome + QStringLiteral(": ") + e.Message());
    }
    try {
        conferirContaDoArquivo(m_db, m_conta, m_boleto->CedenteDoArquivo(), nome);
    } catch (...) {
        m_boleto->ListadeBoletos().Clear();
        throw;
    }
    if (m_boleto->ListadeBoletos().Count() == 0) {
        QString motivo = QStringLiteral("O arquivo de retorno %1 não tem nenhum título (só cabeçalho e trailer): nada "
                                        "a baixar.")
                             .arg(nome);
        if (!m_boleto->AvisosRetorno().isEmpty())
            motivo += QStringLiteral("\r") + m_boleto->AvisosRetorno().join(QStringLiteral("\r"));
        throw ERetornoBoleto(motivo);
    }
    m_lido = true;
}

int RetornoBoletos::Titulos() const { return m_lido ? m_boleto->ListadeBoletos().Count() : 0; }

QStringList RetornoBoletos::Avisos() const { return m_lido ? m_boleto->AvisosRetorno() : QStringList(); }

ResultadoRetorno RetornoBoletos::Confirmar(const QDate& hoje)
{
    if (!m_lido) throw ERetornoBoleto(QStringLiteral("Selecione o arquivo de retorno."));
    ResultadoRetorno res;
    const TListadeBoletos& titulos = m_boleto->ListadeBoletos();
    // The commit's answer lost on the way (the server committed, the connection fell): the
    // settlement's own transaction is asked for by its number, so the clerk is told what the file
    // settled rather than an error, and a second import finds those titles received.
    funcoes::EmTransacaoConferidaPeloNumero(m_db, [&] {
        res = ResultadoRetorno();
        // The titles that settle and the receivables they name, all locked at once in key order.
        std::vector<const RIDOzTitulo*> pagos;
        std::vector<qint64> numeros;
        // Such a bank's number may equal one of the shop's by chance: it is never looked up.
        const bool peloDocumento = tituloPeloDocumento(*m_boleto);
        for (int i = 0; i < titulos.Count(); ++i) {
            const RIDOzTitulo& t = *titulos[i];
            if (!EhLiquidacao(t.OcorrenciaOriginal.Tipo) || valorPagoDoTitulo(t) <= Currency()) {
                ++res.ignorados;
                continue;
            }
            pagos.push_back(&t);
            if (peloDocumento) continue;
            if (const qint64 n = numeroDoTitulo(*m_boleto, t); n > 0) numeros.push_back(n);
        }
        const auto porNumero = receberPorNumero(m_db, m_conta, numeros);
        std::vector<GrupoDoRetorno> grupos;
        std::set<int> chaves;
        for (const RIDOzTitulo* t : pagos) {
            GrupoDoRetorno g;
            g.titulo = t;
            if (peloDocumento) {
                g.receber = receberDoDocumento(m_db, m_conta, *t);
                if (g.receber.empty()) g.receber = receberDoBoleto(m_db, m_conta, *t);
            } else {
                const auto it = porNumero.find(numeroDoTitulo(*m_boleto, *t));
                g.receber = it != porNumero.end() ? receberDeUmBoleto(it->second, *t, g.ambiguo)
                                                  : receberDoDocumento(m_db, m_conta, *t);
            }
            for (const auto& r : g.receber) chaves.insert(r.lancamento);
            grupos.push_back(std::move(g));
        }
        std::map<int, bool> aberto;
        std::set<int> emParte;
        if (!chaves.empty()) {
            QStringList l;
            for (int k : chaves) l << QString::number(k);
            QSqlQuery q(m_db);
            funcoes::Executa(q,
                             QStringLiteral("SELECT lancamento, recebido FROM receber WHERE lancamento = "
                                            "ANY(CAST(:pChaves AS integer[])) ORDER BY lancamento FOR UPDATE"),
                             {{QStringLiteral(":pChaves"), funcoes::ListaArray(l)}});
            while (q.next()) aberto[q.value(0).toInt()] = q.value(1).toString().trimmed() == QLatin1String("N");
            // received in part at the register (a receipt not reversed) after the slip's remittance
            QSqlQuery p(m_db);
            funcoes::Executa(p,
                             QStringLiteral("SELECT DISTINCT r.lancamento FROM receber r JOIN boletos b ON b.lancamento = "
                                            "r.boleto_referencia JOIN caimov2 m ON m.lanc_receber = r.lancamento AND m.abc = "
                                            "'*' JOIN caimov1 c ON c.lancamento = m.lancamento AND COALESCE(c.estornado, "
                                            "'N') = 'N' WHERE r.lancamento = ANY(CAST(:pChaves AS integer[])) AND "
                                            "b.data_remessa_gerada IS NOT NULL AND c.data + COALESCE(c.hora, TIME '00:00') > "
                                            "b.data_remessa_gerada"),
                             {{QStringLiteral(":pChaves"), funcoes::ListaArray(l)}});
            while (p.next()) emParte.insert(p.value(0).toInt());
        }
        std::set<int> usados;
        std::vector<Financeiro::LiquidacaoBanco> liquidar;
        for (const GrupoDoRetorno& g : grupos) {
            const RIDOzTitulo& t = *g.titulo;
            const QDate data = dataDoCredito(t, hoje);
            if (g.receber.empty()) {
                LinhaRetorno l;
                l.nossoNumero = t.NossoNumero();
                l.documento = t.NumeroDocumento;
                l.valorRecebido = valorPagoDoTitulo(t);
                l.tarifa = t.ValorDespesaCobranca;
                l.dataRecebimento = data;
                l.situacao = g.ambiguo.isEmpty() ? semBoletoDoRetorno() : g.ambiguo;
                res.linhas.push_back(l);
                ++(g.ambiguo.isEmpty() ? res.desconhecidos : res.ambiguos);
                continue;
            }
            QString situacao;
            for (const auto& r : g.receber) {
                if (usados.count(r.lancamento)) situacao = QStringLiteral("Título repetido no arquivo: não baixado.");
                else if (!aberto[r.lancamento] && situacao.isEmpty())
                    situacao = contaJaRecebida();
            }
            for (const auto& r : g.receber)
                if (situacao.isEmpty() && emParte.count(r.lancamento)) {
                    situacao = recebidaEmParteDepoisDaRemessa();
                    ++res.emParte;
                }
            for (const auto& r : g.receber) usados.insert(r.lancamento);
            // A list slip's receivables at their values, the last taking what the bank paid beyond them.
            Currency resto = valorPagoDoTitulo(t);
            if (situacao.isEmpty() && g.receber.size() > 1) {
                Currency outras;
                for (size_t i = 0; i + 1 < g.receber.size(); ++i) outras += g.receber[i].valor;
                if (resto <= outras) {
                    situacao = pagoAbaixoDoBoleto(resto, outras);
                    ++res.abaixo;
                }
            }
            for (size_t i = 0; i < g.receber.size(); ++i) {
                const ReceberDoRetorno& r = g.receber[i];
                LinhaRetorno l = linhaDoRetorno(t, r, data);
                const bool ultimo = i + 1 == g.receber.size();
                // unsettled for its amount, the slip's line shows what the bank paid for it
                l.valorRecebido = ehPagoAbaixoDoBoleto(situacao) || situacao == recebidaEmParteDepoisDaRemessa()
                                      ? (ultimo ? valorPagoDoTitulo(t) : Currency())
                                  : ultimo                       ? resto
                                                                 : r.valor;
                if (ultimo) l.tarifa = t.ValorDespesaCobranca;
                resto -= r.valor;
                // a list slip's receivable still open beside one received since is not called received
                const bool abertaAoLado = situacao == contaJaRecebida() && aberto[r.lancamento];
                if (situacao.isEmpty()) liquidar.push_back({r.lancamento, l.valorRecebido, data, l.tarifa});
                else l.situacao = abertaAoLado ? abertaNoBoletoRecebido() : situacao;
                if (abertaAoLado) ++res.pendentes;
                l.baixada = situacao.isEmpty();
                res.linhas.push_back(l);
            }
        }
        // every one was read open under its row lock above, so each is settled
        Financeiro::LiquidarPeloBanco(m_db, liquidar);
        res.baixadas = static_cast<int>(liquidar.size());
    });
    res.avisos = m_boleto->AvisosRetorno();
    return res;
}

}  // namespace Boletos
