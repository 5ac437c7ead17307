/*
 * Manages a station's draft tables and the transactions that copy into them or close a document. A
 * Rascunho derives its table names from a descriptor and a station; creating, clearing and
 * counting work on those names, while a PostgreSQL advisory lock keeps two screens off one draft.
 * DuplicarNoRascunho takes that lock, then clears and copies in one transaction. The FecharNoBanco
 * overloads run the desk's step in a shared frame that turns exceptions into a message and a
 * result; they neither take the lock nor clear the draft themselves.
 */
#include "orders/comum/rascunho.h"

#include "platform/pg/pgdireto.h"
#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QScopeGuard>

#include <optional>

namespace orders {

// Refuses a draft header whose customer or seller is no longer registered. It throws, so inside a
// FecharNoBanco step the transaction is abandoned and the user gets the text, into which digitado
// and confirmar are fitted.
void ConferirCadastrosDoCabecalho(QSqlDatabase db, const QString& tabela, const QString& digitado,
                                  const QString& confirmar)
{
    const QStringList colunas = UFuncoesVendas::sql::ColunasCache(db, tabela);
    const struct {
        const char* coluna;
        const char* cadastro;
        const char* oQue;
    } cadastros[] = {{"codigo_cliente", "clientes", "cliente"}, {"codigo_vendedor", "vendedores", "vendedor"}};
    for (const auto& c : cadastros) {
        const QString coluna = QString::fromLatin1(c.coluna);
        if (!colunas.contains(coluna)) continue;
        // A null or zero code means none was chosen and passes.
        const auto r = UFuncoesVendas::sql::Q(db, QStringLiteral("SELECT w.%1 FROM %2 w WHERE COALESCE(w.%1, 0) > 0 AND NOT EXISTS "
                                                  "(SELECT 1 FROM %3 c WHERE c.codigo = w.%1) LIMIT 1")
                                       .arg(coluna, tabela, QString::fromLatin1(c.cadastro)));
        if (!r.vazio())
            throw ERecusaDocumento(QStringLiteral("O %1 %2 não está mais no cadastro: foi excluído em outra estação "
                                                  "enquanto %3. Nada foi gravado: informe o %1 novamente e %4.")
                                       .arg(QString::fromLatin1(c.oQue), UFuncoesVendas::sql::Txt(r.linhas[0][0]), digitado, confirmar));
    }
}

namespace {

// The running station's name comes from TabelaEstacao, another station's from the prefix and the
// normalised number. Zero or less throws before a name is built.
QString nomeTabelaRascunho(const QString& prefixo, int estacao)
{
    const QString numero = funcoes::NormalizaEstacao(QString::number(estacao));
    if (numero.isEmpty() || estacao <= 0) throw ERascunho(QStringLiteral("Número de estação inválido: %1.").arg(estacao));
    if (numero == funcoes::vParametrosEstacao) return funcoes::TabelaEstacao(prefixo);
    return prefixo + numero;
}

}  // namespace

// Keeps only a pointer to the descriptor, which must outlive this object and its copies. nomes_
// follows the order of the descriptor's tables, so one index serves both.
Rascunho::Rascunho(const DescritorRascunho& descritor, int estacao) : descritor_(&descritor), estacao_(estacao)
{
    for (const TabelaRascunho& t : descritor.tabelas) nomes_ << nomeTabelaRascunho(t.prefixo, estacao);
}

QStringList Rascunho::CriarTabelas(QSqlDatabase db) const
{
    std::vector<funcoes::DefinicaoTabela> tabelas;
    for (size_t i = 0; i < descritor_->tabelas.size(); ++i) {
        const TabelaRascunho& t = descritor_->tabelas[i];
        const QString& nome = nomes_.at(int(i));
        QStringList sqls;
        // The condition 1 = -1 is never true, so the copy takes the columns of copiaDe and no
        // rows. The statements in depois follow because they alter the new table.
        sqls << (t.copiaDe.isEmpty()
                     ? QStringLiteral("CREATE TABLE ") + nome + QLatin1Char(' ') + t.colunas
                     : QStringLiteral("CREATE TABLE ") + nome + QStringLiteral(" AS (SELECT * FROM ") + t.copiaDe +
                           QStringLiteral(" WHERE 1 = -1)"));
        for (const QString& d : t.depois) sqls << d.arg(nome);
        tabelas.emplace_back(nome, sqls);
    }
    return funcoes::CriarTabelasQueFaltam(tabelas, db);
}

void Rascunho::Limpar(QSqlDatabase db) const
{
    QStringList sqls;
    for (const QString& n : nomes_) sqls << QStringLiteral("DELETE FROM ") + n;
    funcoes::ExecuteSQL(sqls.join(QStringLiteral(";\n")), db);
}

int Rascunho::Linhas(QSqlDatabase db, size_t i) const
{
    const QString& nome = nomes_.at(int(i));
    // A table not created yet counts as 0 rows instead of raising an error.
    if (!funcoes::TabelaExisteZeosPG(nome, db)) return 0;
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM ") + nome);
    return r.vazio() ? 0 : r.linhas[0][0].value_or(QString()).toInt();
}

// Takes a session-level lock on the pair of document key and station without waiting. The
// connection that holds it may take it again, and PostgreSQL counts each taking, so every true
// needs its own Liberar. Commit and rollback do not free it; the end of the connection does.
bool Rascunho::Reservar(QSqlDatabase db) const
{
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT pg_try_advisory_lock($1::integer, $2::integer)"),
                                     {QString::number(descritor_->chaveTrava), QString::number(estacao_)});
    return !r.vazio() && r.linhas[0][0].value_or(QString()) == QLatin1String("t");
}

void Rascunho::Liberar(QSqlDatabase db) const
{
    pgdireto::Executa(db, QStringLiteral("SELECT pg_advisory_unlock($1::integer, $2::integer)"),
                      {QString::number(descritor_->chaveTrava), QString::number(estacao_)});
}

QString Rascunho::MensagemOcupado() const
{
    return QStringLiteral("A inclusão de %1 desta estação já está aberta em outra tela.").arg(descritor_->documento);
}

// Returns the handle SoltarDaSessao needs, or 0 when the draft is held elsewhere. The callback
// takes the lock again on a restored session, since the old connection took it along.
int ReservarNaSessao(QSqlDatabase db, const Rascunho& tabelas)
{
    if (!tabelas.Reservar(db)) return 0;
    return funcoes::RegistrarRestauracaoSessao(db.connectionName(), [tabelas](QSqlDatabase d) { tabelas.Reservar(d); });
}

void SoltarDaSessao(QSqlDatabase db, const Rascunho& tabelas, int reserva)
{
    if (reserva == 0) return;
    // The callback goes first: left registered, a reconnection after the release would take the
    // lock again.
    funcoes::RemoverRestauracaoSessao(reserva);
    tabelas.Liberar(db);
}

bool LimparTabelasTMP(QSqlDatabase db, const Rascunho& tabelas)
{
    tabelas.Limpar(db);
    return true;
}

Duplicacao DuplicarNoRascunho(QSqlDatabase db, const std::function<Rascunho()>& tabelas, int numero,
                              const QString& documento, const QString& primeira, int tentativas,
                              const std::function<void(const Rascunho&, QString& tabela)>& copiar,
                              platform::Interlocutor& quem)
{
    Duplicacao res;
    QString tabela = primeira;
    const QString n = QString::number(numero);
    try {
        // Built inside the try, which is why a factory is passed: a refused station number is
        // reported like a failed copy.
        const Rascunho t = tabelas();
        // Another screen typing a document of this station would lose it under the copy; a screen
        // of this session that holds the draft keeps it (the hold is taken once more, then let go).
        if (!t.Reservar(db)) {
            res.mensagem = t.MensagemOcupado();
            quem.alerta(res.mensagem);
            return res;
        }
        // Runs as the try block is left, before the success message or the catch's alert, so the
        // draft is not held while the user reads. An exception escaping a destructor would end the
        // program.
        const auto liberar = qScopeGuard([&] {
            try {
                t.Liberar(db);
            } catch (const std::exception&) {
                // the hold goes with a connection that fell
            }
        });
        // The copy writes no key of its own: a commit whose answer was lost is asked for by its
        // transaction's number, so the clerk is told the copy done rather than an error.
        funcoes::EmTransacaoConferidaPeloNumero(
            db,
            [&] {
                // The body may run again after a failed attempt, so each pass clears the draft and
                // restarts tabela at primeira. copiar can move tabela along, and the error text
                // names the table it stopped at.
                ++res.tentativas;
                t.Limpar(db);
                tabela = primeira;
                copiar(t, tabela);
            },
            tentativas);
    } catch (const std::exception& e) {
        res.mensagem = QStringLiteral("Ocorreu um erro no momento de duplicar o %1 de Nº ").arg(documento) + n +
                       QStringLiteral(".\rErro: ") + tabela + QStringLiteral(" - ") + funcoes::MensagemErroUsuario(e);
        quem.alerta(res.mensagem);
        return res;
    }
    res.ok = true;
    const QString titulo = documento.left(1).toUpper() + documento.mid(1);
    res.mensagem = QStringLiteral("%1 de Nº ").arg(titulo) + n +
                   QStringLiteral(" foi duplicado com sucesso!\rAgora finalize o %1 para concluir.").arg(documento);
    quem.aviso(res.mensagem);
    return res;
}

namespace {

// The transaction of a closing; with the desk's check, a commit whose answer was lost is looked for.
template <typename Fn>
void transacaoDoFechamento(QSqlDatabase db, const FormaFechamento& forma, Fn&& fn)
{
    if (forma.gravado)
        funcoes::EmTransacaoConferida(db, fn, forma.gravado, forma.tentativas);
    else
        funcoes::EmTransacao(db, fn, forma.tentativas);
}

// The common frame of the closings. corpo fills f as it runs, so tentativas survives a failure.
// ERecusaDocumento has to be caught first, as a refusal shows its own text without the error
// prefix.
ResultadoFechamento fechar(const FormaFechamento& forma, platform::Interlocutor& quem,
                           const std::function<void(ResultadoFechamento&)>& corpo)
{
    ResultadoFechamento f;
    try {
        corpo(f);
    } catch (const ERecusaDocumento& e) {
        f.mensagem = e.Message();
        if (forma.recusaComoAviso)
            quem.aviso(f.mensagem);
        else
            quem.alerta(f.mensagem);
        return f;
    } catch (const std::exception& e) {
        // a closing that may stand is never told failed: done again, it would move the stock twice
        f.incerto = funcoes::DesfechoIncerto(e);
        f.mensagem = funcoes::MensagemFalhaGravacao(
            e, forma.prefixoErro + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o documento era gravado"), QStringLiteral("ele foi gravado"),
             QStringLiteral("o documento (se já foi lançado, finalizado ou estornado) e o estoque dos seus produtos"),
             QStringLiteral("fazer de novo"), {}});
        quem.erro(f.mensagem);
        return f;
    }
    f.ok = true;
    return f;
}

}  // namespace

// passo may run once per attempt, so its effects outside the database must bear repeating.
ResultadoFechamento FecharNoBanco(QSqlDatabase db, const FormaFechamento& forma, const std::function<void()>& passo,
                                  platform::Interlocutor& quem)
{
    return fechar(forma, quem, [&](ResultadoFechamento& f) {
        transacaoDoFechamento(db, forma, [&] {
            ++f.tentativas;
            passo();
        });
    });
}

ResultadoFechamento FecharNoBanco(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao,
                                  const FormaFechamento& forma,
                                  const std::function<void(UFuncoesProdutos::ServicoEstoque&)>& passo,
                                  platform::Interlocutor& quem)
{
    return fechar(forma, quem, [&](ResultadoFechamento& f) {
        // Made once and shared by the attempts, yet inside the frame so that a failure to build it
        // is reported too.
        UFuncoesProdutos::ServicoEstoque servico(db, sessao);
        transacaoDoFechamento(db, forma, [&] {
            ++f.tentativas;
            passo(servico);
        });
    });
}

ResultadoFechamento FecharNoBanco(QSqlDatabase db, const DescritorRascunho& descritor, int estacao,
                                  const UFuncoesProdutos::Sessao& sessao, const FormaFechamento& forma,
                                  const std::function<void(const Rascunho&, UFuncoesProdutos::ServicoEstoque&)>& passo,
                                  platform::Interlocutor& quem)
{
    std::optional<Rascunho> t;
    // This pass through the frame only builds the table names, so a bad station number becomes a
    // message. On failure the return below keeps *t from being read empty.
    const ResultadoFechamento nomes = fechar(forma, quem, [&](ResultadoFechamento&) { t.emplace(descritor, estacao); });
    if (!nomes.ok) return nomes;
    return FecharNoBanco(
        db, sessao, forma, [&](UFuncoesProdutos::ServicoEstoque& servico) { passo(*t, servico); }, quem);
}

}  // namespace orders
