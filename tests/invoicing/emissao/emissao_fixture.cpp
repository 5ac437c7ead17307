/*
 * Prepares the database rows that the entry form's tests stand on and opens headless notes over
 * them. SetUp clears the note tables and inserts the customers, natures, cities and plans; nota()
 * then builds a context with a fixed clock, the test's services and a key generator tied to the
 * note's own connection. Items go in by direct SQL, and the header is read back the same way, so
 * what a test checks is what reached the tables.
 */
#include "emissao_fixture.h"

namespace emissaotest {

nfeemissao::GeraSequenciaEmissao SequenciaTeste(QSqlDatabase c)
{
    // the program's rule: a lock of the series until the transaction ends, and the series row that
    // makes a serializable posting with an older snapshot fail (and be retried) instead of reading
    // a stale maximum
    return [c](const QString& tabela, const QString& coluna, int loja) {
        // A series is one column of one table in one store: "nota1.numero" in store 1 and in store
        // 2 are locked and counted apart.
        const funcoes::Parametros chave{{QStringLiteral(":pS"), tabela + QLatin1Char('.') + coluna}, {QStringLiteral(":pL"), loja}};
        // The lock belongs to the transaction: called outside one, it is released as soon as this
        // statement ends and protects nothing after it.
        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(:pS), :pL)"), chave, c);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO qvr_sequencias (serie, loja, ultimo) VALUES (:pS, :pL, 0) ON CONFLICT DO NOTHING"),
                            chave, c);
        // The number comes from the table's maximum, not from the former ultimo: with a maximum of
        // 7 it gives 8, with no rows 1. A number taken but never inserted is therefore handed out
        // again. Table and column names go in through arg() because SQL cannot bind identifiers.
        return funcoes::ValorSQL(QStringLiteral("UPDATE qvr_sequencias SET ultimo = COALESCE((SELECT MAX(%1) FROM %2 WHERE loja = :pL), 0) + 1 "
                                                "WHERE serie = :pS AND loja = :pL RETURNING ultimo").arg(coluna, tabela),
                                 chave, c)
            .toInt();
    };
}

void Emissao::SetUp()
{
    db = qvrtest::openConnection(QStringLiteral("emissao_nfe"));
    funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS qvr_sequencias (serie VARCHAR(130) NOT NULL, loja INTEGER NOT NULL, "
                                       "ultimo INTEGER, PRIMARY KEY (serie, loja))"),
                        db);
    // The note tables are emptied whole, while customers, carrier and cities lose just the codes
    // reserved for this fixture. qvr_sequencias needs no clearing, since its value is recomputed
    // from the tables.
    for (const char* sql : {"DELETE FROM nfe_operacoes", "DELETE FROM nfe_edicao", "DELETE FROM nota_referenciadas",
                            "DELETE FROM nota_volumes", "DELETE FROM nota4", "DELETE FROM nota3", "DELETE FROM nota2",
                            "DELETE FROM nota_importacao", "DELETE FROM correcao_nfe", "DELETE FROM nota1",
                            "DELETE FROM natureza", "DELETE FROM parcelas",
                            "DELETE FROM clientes WHERE codigo BETWEEN 9001 AND 9009",
                            "DELETE FROM transportadoras WHERE codigo = 701",
                            "DELETE FROM cidades WHERE codigo_cidade IN ('3550308', '4106902')"})
        funcoes::ExecuteSQL(QString::fromLatin1(sql), db);
    // Natures 1 and 3 share one name, so a search by name alone finds two rows.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO natureza (codigo, nome) VALUES (1, 'VENDAS MERCADORIA ADQUIRIDA DE TERCEIROS'), "
                                       "(2, 'DEVOLUCAO'), (3, 'VENDAS MERCADORIA ADQUIRIDA DE TERCEIROS')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, fantasia, pessoa, cpf, cnpj) VALUES "
                                       "(9001, 'MARIA DA SILVA', '', 'F', '123.456.789-09', NULL), "
                                       "(9002, 'EMPRESA LTDA', 'LOJA BOA', 'J', NULL, '12.345.678/0001-95'), "
                                       "(9003, 'SEM CPF', '', 'F', '', NULL), "
                                       "(9004, 'SEM CNPJ', 'X', 'J', NULL, '')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO transportadoras (codigo, nome, placa) VALUES (701, 'TRANSPORTES RAPIDO', 'ABC1D23')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cidades (codigo_cidade, nome_cidade, nome_uf, codigo_estado, sigla_estado) VALUES "
                                       "('3550308', 'SAO PAULO', 'SAO PAULO', 35, 'SP'), ('4106902', 'CURITIBA', 'PARANA', 41, 'PR')"),
                        db);
    // ENTRADA/30 has a zero before its 30, so a zero in this table does not by itself mark the end
    // of a plan.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parcelas (descricao, parc1, parc2, parc3, parc4, parc5, parc6, parc7, parc8, parc9, "
                                       "parc10, parc11, parc12) VALUES ('30/60/90', 30, 60, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0), "
                                       "('ENTRADA/30', 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
                        db);
}

void Emissao::TearDown() {}

std::unique_ptr<nfeemissao::NotaNFe> Emissao::nota(std::optional<int> loja, QSqlDatabase conexao)
{
    // This must be settled before SequenciaTeste receives the connection: the lock and the insert
    // of the new number have to share one transaction.
    if (!conexao.isValid())
        conexao = db;
    nfeemissao::ContextoEmissaoNFe c;
    c.loja = nfedesk::LojaNFe{loja};
    // The parameters are taken as they stand now, so a test sets them before calling nota(). The
    // services go by pointer: later changes to them are still seen, and the note must not outlive
    // the fixture.
    c.parametros = parametros;
    c.geraSequencia = SequenciaTeste(conexao);
    c.servicos = &servicos;
    c.estacao = 3;
    c.usuario = QStringLiteral("ANA");
    c.agora = [] { return QDateTime(QDate(2024, 1, 10), QTime(9, 30, 0)); };
    return std::make_unique<nfeemissao::NotaNFe>(conexao, std::move(c));
}

// Both strings enter the SQL as written, so text values bring their own quotes. The row goes
// through db even when the note was opened on another connection.
void Emissao::item(const nfeemissao::NotaNFe& n, const QString& colunas, const QString& valores)
{
    const int pk = funcoes::ValorSQL(QStringLiteral("SELECT COALESCE(MAX(pk), 0) + 1 FROM nota2 WHERE loja = :pL"),
                                     {{QStringLiteral(":pL"), n.Loja()}}, db)
                       .toInt();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, numero, loja, %1) VALUES (:pPk, :pN, :pL, %2)").arg(colunas, valores),
                        {{QStringLiteral(":pPk"), pk}, {QStringLiteral(":pN"), n.Numero()}, {QStringLiteral(":pL"), n.Loja()}}, db);
}

QVariant Emissao::valor(const QString& sql, const funcoes::Parametros& p) { return funcoes::ValorSQL(sql, p, db); }

QVariant Emissao::cabecalho(const nfeemissao::NotaNFe& n, const QString& coluna)
{
    // The cast hands the value over as PostgreSQL's own text, so a test compares a numeric with
    // its decimals as stored, not a rounded double.
    return valor(QStringLiteral("SELECT %1::text FROM nota1 WHERE numero = :pN AND loja = :pL").arg(coluna),
                 {{QStringLiteral(":pN"), n.Numero()}, {QStringLiteral(":pL"), n.Loja()}});
}

}  // namespace emissaotest
