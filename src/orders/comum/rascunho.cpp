#include "orders/comum/rascunho.h"

#include "platform/pg/pgdireto.h"
#include "sales/posting/sql_venda.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

namespace orders {

namespace {

QString nomeTabelaRascunho(const QString& prefixo, int estacao)
{
    const QString numero = funcoes::NormalizaEstacao(QString::number(estacao));
    if (numero.isEmpty() || estacao <= 0) throw ERascunho(QStringLiteral("Número de estação inválido: %1.").arg(estacao));
    if (numero == funcoes::vParametrosEstacao) return funcoes::TabelaEstacao(prefixo);
    return prefixo + numero;
}

}  // namespace

Rascunho::Rascunho(const DescritorRascunho& descritor, int estacao) : descritor_(&descritor), estacao_(estacao)
{
    for (const TabelaRascunho& t : descritor.tabelas) nomes_ << nomeTabelaRascunho(t.prefixo, estacao);
}

QStringList Rascunho::CriarTabelas(QSqlDatabase db) const
{
    QStringList erros;
    for (size_t i = 0; i < descritor_->tabelas.size(); ++i) {
        const TabelaRascunho& t = descritor_->tabelas[i];
        const QString& nome = nomes_.at(int(i));
        if (funcoes::TabelaExisteZeosPG(nome, db)) continue;
        QStringList sqls;
        sqls << (t.copiaDe.isEmpty()
                     ? QStringLiteral("CREATE TABLE ") + nome + QLatin1Char(' ') + t.colunas
                     : QStringLiteral("CREATE TABLE ") + nome + QStringLiteral(" AS (SELECT * FROM ") + t.copiaDe +
                           QStringLiteral(" WHERE 1 = -1)"));
        for (const QString& d : t.depois) sqls << d.arg(nome);
        try {
            funcoes::ExecuteSQL(sqls.join(QStringLiteral(";\n")), db);
        } catch (const Exception& e) {
            erros << QStringLiteral("Não foi possível criar a tabela %1: %2").arg(nome.toLower(), e.Message());
        }
    }
    return erros;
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
    if (!funcoes::TabelaExisteZeosPG(nome, db)) return 0;
    const auto r = pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM ") + nome);
    return r.vazio() ? 0 : r.linhas[0][0].value_or(QString()).toInt();
}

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

QStringList ColunasTabela(QSqlDatabase db, const QString& tabela)
{
    return UFuncoesVendas::sql::Colunas(db, tabela);
}

QStringList ColunasComuns(QSqlDatabase db, const QString& origem, const QString& destino, const QSet<QString>& fora)
{
    const QStringList dest = ColunasTabela(db, destino);
    QStringList r;
    for (const QString& c : ColunasTabela(db, origem))
        if (!fora.contains(c) && dest.contains(c)) r << c;
    return r;
}

}  // namespace orders
