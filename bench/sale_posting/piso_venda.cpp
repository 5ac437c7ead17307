#include "piso_venda.h"

#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "shell/funcoes_sql.h"

#include <QVariant>

#include <stdexcept>

namespace qvrbench::venda {

namespace {
// The first value of the statement, through libpq: a query of the SQL layer may leave its rows to be
// read later, and the floor's bare statements must find the connection free.
QString Valor(QSqlDatabase db, const QString& sql)
{
    const pgdireto::Resultado r = pgdireto::Executa(db, sql);
    return r.vazio() || r.linhas[0].empty() ? QString() : r.linhas[0][0].value_or(QString());
}
}  // namespace

void Semear(QSqlDatabase db)
{
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, ativo) SELECT g, 'PRODUTO ' || g, "
                                       "'UN', 1000000, true FROM generate_series(1, 200) g;"
                                       "INSERT INTO clientes (codigo, nome) VALUES (1, 'CLIENTE') ON CONFLICT DO NOTHING;"
                                       "INSERT INTO vendedores (codigo, nome, comissao) VALUES (1, 'VENDEDOR', 1) ON "
                                       "CONFLICT DO NOTHING;"
                                       "INSERT INTO configuracao_cfop (codigo, cst_icms, cst_ipi, cst_pis, cst_cofins) "
                                       "VALUES (1, '102', '99', '49', '49') ON CONFLICT DO NOTHING;"
                                       "INSERT INTO caixa (numero, data, fechado, estacao, turno) VALUES (1, "
                                       "CURRENT_DATE, 'N', 1, 1)"),
                        db);
    if (!UFuncoesVendas::CriarTabelas(UFuncoesVendas::TabelasVenda(1), db).isEmpty())
        throw std::runtime_error("tabelas de trabalho");
    const QString papel = Valor(db, QStringLiteral("SELECT current_user"));
    if (!ExecutarComoAdministrador(db.databaseName(),
                                   QStringLiteral("DO $$ BEGIN EXECUTE format('GRANT UPDATE ON SEQUENCE %s TO %I', "
                                                  "pg_get_serial_sequence('vendas1', 'numero'), '%1'); END $$")
                                       .arg(papel)))
        throw std::runtime_error("a sequência das vendas");
}

void AbrirVenda(QSqlDatabase db, const UFuncoesVendas::TabelasVenda& t, int itens)
{
    UFuncoesVendas::LimparTabelasTMP(t, db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                                       "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, "
                                       "documento) VALUES (0, CURRENT_DATE, 'V', 'P', 1, 'CLIENTE', 1, %2, 1, %2 - 1, "
                                       "%2 - 1, 0, 'N', 0);"
                                       "INSERT INTO %3 (pk, codigo_produto, nome_produto, un, valor_un, qtd, "
                                       "valor_total, num_item) SELECT g, g, 'ITEM', 'UN', 2.5, 1, 2.5, g FROM "
                                       "generate_series(1, %4) g")
                            .arg(t.vendas1)
                            .arg(QString::number(itens * 2.5, 'f', 2))
                            .arg(t.vendas2)
                            .arg(itens),
                        db);
}

Gravada Gravar(QSqlDatabase db, const UFuncoesVendas::PedidoLancamento& pedido, int itens)
{
    Gravada g;
    AbrirVenda(db, UFuncoesVendas::TabelasVenda(pedido.estacao), itens);
    g.instrucoes = qvrbench::Gravar([&] {
        const auto r = UFuncoesVendas::Lancar(db, pedido);
        if (!r.lancado) throw std::runtime_error(r.mensagem.toStdString());
        g.numero = r.numero;
    });
    g.protocolo = Valor(db, QStringLiteral("SELECT numero_protocolo FROM vendas1 WHERE numero = %1").arg(g.numero)).toLongLong();
    Apagar(db, g);
    return g;
}

void Apagar(QSqlDatabase db, const Gravada& g)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendas2 WHERE numero = %1; DELETE FROM receber WHERE "
                                       "numero_protocolo = %2; DELETE FROM produtos_estoque WHERE cupom = %1; "
                                       "DELETE FROM vendas1 WHERE numero = %1 OR numero_protocolo = %2")
                            .arg(g.numero)
                            .arg(g.protocolo),
                        db);
}

Gravada Minima(const Gravada& g)
{
    Gravada m = g;
    m.instrucoes.clear();
    constexpr int kEscrita = 1000001, kConfirmacao = 1000002;
    // what the posting sends before its transaction (the day's counter, the queue's lock) goes
    // inside it, just after its BEGIN (a level is set before a transaction's first statement), one
    // transaction and one durable commit for all
    std::vector<Instrucao> antes;
    bool comecou = false, confirmou = false;
    int leitura = 0;  // the trip of the open sale's first read, the posting's first
    for (const Instrucao& i : g.instrucoes) {
        const QString t = i.sql.trimmed().toUpper();
        if (!comecou && t.startsWith(QLatin1String("BEGIN"))) {
            comecou = true;
            m.instrucoes.push_back(i);
            m.instrucoes.back().viagem = kEscrita;
            for (Instrucao a : antes) {
                // inside the posting's transaction the counter is committed with it, durably: the
                // posting's own short transaction commits it without waiting for the disk
                a.sql.replace(UFuncoesVendas::sql::kCommitSemEspera, QStringLiteral("(SELECT NULL) AS sem_espera"));
                m.instrucoes.push_back(a);
            }
            continue;
        }
        if (!comecou && i.viagem > 0 && (leitura == 0 || i.viagem == leitura)) {
            leitura = i.viagem;  // the open sale's reads, and the day's counter and the sale's number
            // that travel with them, guarded by what the reads let through: written by hand, the
            // protocol's counter and the number alone (the bench's station prints no pick-up password)
            if (i.sql.contains(QLatin1String("FROM contadores_dia")) && i.parametros.size() > 1) {
                // the day's base set (the bench's first posting set it), the number is read from
                // the series' sequence, named as the posting names it: a constant
                antes.push_back({UFuncoesVendas::sql::SqlContadoresDoDia(
                                     QStringLiteral("'contadores_series_protocolo_seq'::regclass"),
                                     QStringLiteral("'contadores_series_sequencia_dia_seq'::regclass")),
                                 {i.parametros[1], QStringLiteral("{PROTOCOLO}")}, true, kEscrita, false});
                antes.push_back({UFuncoesVendas::sql::kSqlNumeroVenda, {}, true, kEscrita, false});
            }
            continue;
        }
        confirmou = confirmou || t == QLatin1String("COMMIT");
        std::vector<Instrucao>& destino = comecou ? m.instrucoes : antes;
        const int viagem = confirmou ? kConfirmacao : kEscrita;
        if (!i.comando) {
            destino.push_back(i);
            destino.back().viagem = viagem;
            continue;
        }
        // a command of the SQL layer holds several statements: one by one, in the same pipeline
        for (const QString& parte : i.sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!parte.trimmed().isEmpty()) destino.push_back({parte.trimmed(), {}, false, viagem, false});
    }
    return m;
}

double Repetir(QSqlDatabase db, const Gravada& g, const UFuncoesVendas::TabelasVenda& t, int itens,
               std::map<QString, QByteArray>* preparadas, int* viagens, const std::function<void()>& antesDeApagar)
{
    AbrirVenda(db, t, itens);
    // where the sequence stands, set back after the replay; then its next value, the recorded number
    static const QString kSequencia = QStringLiteral("pg_get_serial_sequence('vendas1', 'numero')");
    const QStringList antes =
        Valor(db, QStringLiteral("SELECT last_value || ' ' || is_called FROM ") + Valor(db, QStringLiteral("SELECT ") + kSequencia))
            .split(QLatin1Char(' '));
    if (antes.size() != 2) throw std::runtime_error("a sequência das vendas não foi lida");
    Valor(db, QStringLiteral("SELECT setval(%1, %2, false)").arg(kSequencia).arg(g.numero));
    double ms = -1;
    const auto repetir = [&] {
        ms = preparadas ? PisoInstrucoes(db, g.instrucoes, *preparadas, FimPiso::Confirma)
                        : PisoInstrucoes(db, g.instrucoes, FimPiso::Confirma);
    };
    if (viagens)
        *viagens = ViagensDe(db, repetir);
    else
        repetir();
    Valor(db, QStringLiteral("SELECT setval(%1, %2, %3)").arg(kSequencia, antes[0], antes[1]));
    if (antesDeApagar) antesDeApagar();
    Apagar(db, g);
    return ms;
}

}  // namespace qvrbench::venda
