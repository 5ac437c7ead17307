/*
 * Copies a stored note under a new number of the same store: header, the rows of nota2, nota3 and
 * nota4, and the volumes. Duplicar runs the whole copy in one transaction, so a failure midway
 * leaves no partial note. The column lists are read from the database at run time, and each
 * table's INSERT ... SELECT is built from them, replacing number and keys and clearing or
 * resetting some header fields. New numbers come from the m_geraSequencia function handed to the
 * constructor.
 */
#include "invoicing/nfe/duplicacao_nfe.h"

#include "invoicing/nfe/diario_operacoes.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <stdexcept>
#include <utility>
#include <vector>

namespace nfedesk {

namespace {

// The header columns the copy starts empty.
const QStringList kColunasLimpasDuplicacao = {
    QStringLiteral("chave_nfe"),           QStringLiteral("status"),
    QStringLiteral("nome_arquivo"),        QStringLiteral("recibo_nfe"),
    QStringLiteral("protocolo_nfe"),       QStringLiteral("protocolo_cancelamento_nfe"),
    QStringLiteral("inutilizado"),         QStringLiteral("protocolo_inutilizado"),
    QStringLiteral("cstat"),               QStringLiteral("arquivo_gerado"),
    QStringLiteral("arquivo_transmitido"), QStringLiteral("arquivo_cancelado"),
    QStringLiteral("cancela"),
};

// Quoted names are matched with case in PostgreSQL, which fits the lower-case names Colunas
// returns. Quotes inside a name aren't doubled, so pass names that went through its check.
QString aspasDuplicacao(const QString& nome)
{
    return QLatin1Char('"') + nome + QLatin1Char('"');
}

}  // namespace

DuplicacaoNFe::DuplicacaoNFe(QSqlDatabase db, LojaNFe loja, GeraSequenciaNFe geraSequencia)
    : m_db(std::move(db)), m_loja(loja), m_geraSequencia(std::move(geraSequencia))
{
}

QStringList DuplicacaoNFe::Colunas(const QString& tabela)
{
    QSqlQuery q(m_db);
    // Read from the catalogue so that a column added to a table is copied without a change here.
    // current_schemas(false) follows the connection's search path without the implicit system
    // schemas.
    funcoes::Executa(q,
                     QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ANY (current_schemas(false)) "
                                    "AND table_name = :pTabela ORDER BY ordinal_position"),
                     {{QStringLiteral(":pTabela"), tabela}});
    QStringList out;
    while (q.next()) {
        const QString nome = q.value(0).toString();
        // Column names can't be bound as parameters and go into the SQL as text, so an odd one
        // stops the duplication here.
        if (!funcoes::IdentificadorValido(nome))
            throw std::runtime_error(QStringLiteral("Coluna de nome inválido em %1: %2").arg(tabela, nome).toStdString());
        // Lower case, because the callers compare with names such as "numero" and "codigo".
        out << nome.toLower();
    }
    return out;
}

int DuplicacaoNFe::Duplicar(int numero)
{
    int novo = 0;
    int loja = 0;
    funcoes::EmTransacaoConferida(m_db, [&] {
        // Zero stands for "no copy": it is what Duplicar returns when the note isn't found, and
        // what the confirmation below tests first.
        novo = 0;
        QSqlQuery q(m_db);
        funcoes::Executa(q, QStringLiteral("SELECT loja FROM nota1 WHERE numero = :pNum") + m_loja.Condicao(),
                         m_loja.Com({{QStringLiteral(":pNum"), numero}}));
        if (!q.next())
            return;
        // The store is taken from the row found, so the number, the child rows and the volumes all
        // follow the original's store.
        loja = q.value(0).toInt();
        // If the sequence gives 500 and an open voiding covers 500 to 510, the copy becomes 511.
        novo = DiarioOperacoes::ForaDasInutilizacoesAbertas(m_db, loja,
                                                            m_geraSequencia(QStringLiteral("nota1"), QStringLiteral("NUMERO"), loja));

        QStringList destino, origem;
        // Both lists grow together, one entry per column, because the INSERT pairs them by
        // position. A column not named here is copied as it stands, so a new one that belongs to a
        // single note (a key, a protocol, a state) must be added to kColunasLimpasDuplicacao.
        for (const QString& c : Colunas(QStringLiteral("nota1"))) {
            destino << aspasDuplicacao(c);
            if (c == QLatin1String("numero"))
                origem << QStringLiteral(":pNovo");
            else if (c == QLatin1String("estoque_baixado"))
                origem << QStringLiteral("'N'");
            else if (kColunasLimpasDuplicacao.contains(c))
                origem << QStringLiteral("NULL");
            else
                origem << aspasDuplicacao(c);
        }
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (%1) SELECT %2 FROM nota1 WHERE numero = :pNum AND loja = :pLoja")
                                .arg(destino.join(QStringLiteral(", ")), origem.join(QStringLiteral(", "))),
                            {{QStringLiteral(":pNovo"), novo}, {QStringLiteral(":pNum"), numero}, {QStringLiteral(":pLoja"), loja}},
                            m_db);
        // Each of these tables has its own `pk`, which has to be renumbered, as copying it would
        // repeat the original's key.
        for (const QString& t : {QStringLiteral("nota2"), QStringLiteral("nota3"), QStringLiteral("nota4")})
            CopiarFilhos(t, {QStringLiteral("pk")}, numero, novo, loja);
        CopiarVolumes(numero, novo, loja);
    }, [&] {
        // The commit's answer lost: the copy is there when the number holds a note of the original's
        // customer, value and items (clicked again, the copy would be made twice).
        return novo > 0
               && funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM nota1 n JOIN nota1 o ON o.numero = :pNum AND o.loja = n.loja "
                                                   "WHERE n.numero = :pNovo AND n.loja = :pLoja AND n.codigo_cliente IS NOT "
                                                   "DISTINCT FROM o.codigo_cliente AND n.valor_nota IS NOT DISTINCT FROM "
                                                   "o.valor_nota AND (SELECT count(*) FROM nota2 WHERE numero = :pNovo AND "
                                                   "loja = :pLoja) = (SELECT count(*) FROM nota2 WHERE numero = :pNum AND loja = :pLoja)"),
                                    {{QStringLiteral(":pNovo"), novo}, {QStringLiteral(":pNum"), numero}, {QStringLiteral(":pLoja"), loja}},
                                    m_db)
                      .isValid();
    });
    return novo;
}

void DuplicacaoNFe::CopiarFilhos(const QString& tabela, const QStringList& chaves, int origem, int novo, int loja)
{
    QStringList destino, valores;
    for (const QString& c : Colunas(tabela)) {
        destino << aspasDuplicacao(c);
        // With base 41 and three source rows, row_number gives 1, 2, 3 and the keys become 41, 42,
        // 43.
        if (chaves.contains(c))
            // the keys continue the store's numbering (the one the form's rows take, under its lock until the
            // commit), not the column's own sequence, which the rows typed in the form never moved
            valores << QStringLiteral("CAST(:pBase AS integer) - 1 + CAST(row_number() OVER (ORDER BY pk) AS integer)");
        else
            valores << (c == QLatin1String("numero") ? QStringLiteral(":pNovo") : aspasDuplicacao(c));
    }
    // The generator is asked once, for the first key's name, and the whole block is numbered from
    // that value. It is passed as a parameter, so the statement stays the same whatever the base.
    const int base = chaves.isEmpty() ? 0 : m_geraSequencia(tabela, chaves.first().toUpper(), loja);
    // the order of the source's keys is kept
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE numero = :pNum AND loja = :pLoja ORDER BY pk")
                            .arg(tabela, destino.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                        {{QStringLiteral(":pNovo"), novo},
                         {QStringLiteral(":pBase"), base},
                         {QStringLiteral(":pNum"), origem},
                         {QStringLiteral(":pLoja"), loja}},
                        m_db);
}

void DuplicacaoNFe::CopiarVolumes(int origem, int novo, int loja)
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo FROM nota_volumes WHERE numero = :pNum AND loja = :pLoja ORDER BY codigo"),
                     {{QStringLiteral(":pNum"), origem}, {QStringLiteral(":pLoja"), loja}});
    // The codes are gathered before anything is inserted, so the loop below works on the
    // original's volumes alone.
    std::vector<int> codigos;
    while (q.next())
        codigos.push_back(q.value(0).toInt());
    // A note without volumes ends here, before the column list is read.
    if (codigos.empty())
        return;
    QStringList destino, valores;
    for (const QString& c : Colunas(QStringLiteral("nota_volumes"))) {
        destino << aspasDuplicacao(c);
        valores << (c == QLatin1String("numero")   ? QStringLiteral(":pNovo")
                    : c == QLatin1String("codigo") ? QStringLiteral(":pCodigo")
                                                   : aspasDuplicacao(c));
    }
    // The source row is found by its own code and store; the new number and code enter as values,
    // and the remaining columns come from that row.
    const QString sql = QStringLiteral("INSERT INTO nota_volumes (%1) SELECT %2 FROM nota_volumes WHERE codigo = :pOrigem "
                                       "AND loja = :pLoja")
                            .arg(destino.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
    // Each row asks for its own code, and its insert is done before the next is asked for, unlike
    // CopiarFilhos, which numbers a whole block from one value.
    for (int codigo : codigos)
        funcoes::ExecuteSQL(sql,
                            {{QStringLiteral(":pNovo"), novo},
                             {QStringLiteral(":pCodigo"), m_geraSequencia(QStringLiteral("nota_volumes"), QStringLiteral("CODIGO"), loja)},
                             {QStringLiteral(":pOrigem"), codigo},
                             {QStringLiteral(":pLoja"), loja}},
                            m_db);
}

}  // namespace nfedesk
