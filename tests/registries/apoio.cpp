#include "apoio.h"

#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "support/testdb.h"

namespace apoio {

QSqlDatabase banco()
{
    const QString nome = QStringLiteral("registros");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

QSqlDatabase outroBanco()
{
    const QString nome = QStringLiteral("registros_outra");
    if (!QSqlDatabase::contains(nome)) qvrtest::openConnection(nome);
    return QSqlDatabase::database(nome);
}

void Base::SetUp()
{
    caixas = std::make_unique<platform::ScriptedMessageBox>();
    shell = std::make_unique<ShellTeste>();
    registries::SetShell(shell.get());
    funcoes::vParametrosEstacao = QStringLiteral("3");
}

void Base::TearDown()
{
    // Withdrawn before shell is destroyed; otherwise the registries would be left with a dangling
    // pointer.
    registries::SetShell(nullptr);
    caixas.reset();
    shell.reset();
}

QStringList Base::mensagens()
{
    QStringList r;
    for (const auto& m : caixas->shown()) r << m.text;
    caixas->clear();
    return r;
}

Falas falas(const platform::InterlocutorRoteiro& quem)
{
    Falas r;
    for (const auto& f : quem.falas()) r.emplace_back(f.tipo, f.texto);
    return r;
}

int Base::conta(const QString& texto) { return funcoes::ValorSQL(texto, {}, db()).toInt(); }
QVariant Base::valor(const QString& texto) { return funcoes::ValorSQL(texto, {}, db()); }
void Base::sql(const QString& texto) { funcoes::ExecuteSQL(texto, db()); }

}  // namespace apoio
