/*
 * Opens the two test connections by name on first use, runs SQL over them, reads rows back as
 * joined text and empties the clock's tables before a test. The helpers work on the first
 * connection unless given another, while the second lets a test act as another station. The
 * message boxes are scripted from SetUp to TearDown, so the texts shown can be read only between
 * the two. Tests create their employees with codes from 900 up, the range of sellers that SetUp
 * deletes.
 */
#include "apoio_ponto.h"

#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/testdb.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace apoio_ponto {

QSqlDatabase banco()
{
    const QString nome = QStringLiteral("ponto");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

QSqlDatabase outroBanco()
{
    const QString nome = QStringLiteral("ponto_outra");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

void sql(const QString& s, QSqlDatabase db)
{
    funcoes::ExecuteSQL(s, db);
}

QStringList linhas(const QString& s, QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, s);
    QStringList r;
    while (q.next()) {
        QStringList cols;
        // A null column reads as ~, so an expected row can tell it from an empty text.
        for (int i = 0; i < q.record().count(); ++i) cols << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
        r << cols.join(u'|');
    }
    return r;
}

void funcionario(int codigo, const QString& nome, const QString& numero, const QString& ativo)
{
    funcoes::ExecuteSQL(QStringLiteral("insert into vendedores (codigo, nome, ativo, hora_entrada_antes, hora_entrada_sabado, "
                                       "carga_horario_diaria, carga_horario_sabado, carga_horaria_mensal) values "
                                       "(:c, :n, :a, '08:00:00', '08:00:00', '08:00:00', '04:00:00', 176)"),
                        {{QStringLiteral(":c"), codigo}, {QStringLiteral(":n"), nome}, {QStringLiteral(":a"), ativo}}, banco());
    if (!numero.isEmpty()) UFuncoesUsuarios::GravarSenhaIdentificadora(codigo, numero, banco());
}

void Base::SetUp()
{
    caixas = std::make_unique<platform::ScriptedMessageBox>();
    // Clearing comes before the test, so rows left by a failed run do not reach the next one.
    sql(QStringLiteral("delete from horas; delete from apuracao_horas; delete from folga; delete from ferias; delete from inss; "
                       "delete from feriados; delete from grade_horas; delete from parametros_ponto; "
                       "delete from vendedores where codigo >= 900"));
}

void Base::TearDown()
{
    caixas.reset();
}

QStringList Base::mensagens() const
{
    QStringList r;
    for (const auto& m : caixas->shown()) r << m.text;
    return r;
}

}  // namespace apoio_ponto
