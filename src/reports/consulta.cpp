#include "consulta.h"

#include "shell/estacao.h"

#include <stdexcept>

namespace relatorios {

MontadorConsulta& MontadorConsulta::add(const QString& fragmento)
{
    linhas_ << fragmento;
    return *this;
}

MontadorConsulta& MontadorConsulta::bind(const QString& nome, const QVariant& valor)
{
    QString n = nome.startsWith(QLatin1Char(':')) ? nome : QLatin1Char(':') + nome;
    for (auto& p : parametros_)
        if (p.first == n) { p.second = valor; return *this; }
    parametros_.emplace_back(n, valor);
    return *this;
}

MontadorConsulta& MontadorConsulta::filtro(const QString& fragmento, const QString& nome, const QVariant& valor)
{
    add(fragmento);
    return bind(nome, valor);
}

void MontadorConsulta::abrir(QSqlQuery& consulta) const
{
    consulta.setForwardOnly(true);
    report::PrepararConsultaExata(consulta);
    funcoes::Executa(consulta, sql(), parametros_);
}

std::shared_ptr<report::VisaoDados> MontadorConsulta::ler(QSqlDatabase db) const
{
    QSqlQuery q(db);
    abrir(q);
    return report::VisaoDados::daConsulta(q);
}

void MontadorConsulta::limpar()
{
    linhas_.clear();
    parametros_.clear();
}

void FiltroComposto::adicionar(const QString& rotulo, Operador op, const QVariant& valor)
{
    for (int i = 0; i < int(colunas_.size()); ++i)
        if (colunas_[size_t(i)].rotulo == rotulo) {
            condicoes_.push_back(Condicao{i, op, valor});
            return;
        }
    throw std::invalid_argument("coluna fora da lista do filtro");
}

QStringList FiltroComposto::rotulos() const
{
    QStringList r;
    for (const auto& c : colunas_) r << c.rotulo;
    return r;
}

void FiltroComposto::aplicar(MontadorConsulta& m) const
{
    int n = 0;
    for (const Condicao& c : condicoes_) {
        const QString coluna = colunas_[size_t(c.coluna)].sql;
        const QString par = QStringLiteral(":wF%1").arg(++n);
        QVariant valor = c.valor;
        QString op;
        switch (c.op) {
        case Operador::Igual: op = QStringLiteral("="); break;
        case Operador::Diferente: op = QStringLiteral("<>"); break;
        case Operador::Maior: op = QStringLiteral(">"); break;
        case Operador::Menor: op = QStringLiteral("<"); break;
        case Operador::MaiorOuIgual: op = QStringLiteral(">="); break;
        case Operador::MenorOuIgual: op = QStringLiteral("<="); break;
        case Operador::Contem:
        case Operador::ComecaCom: {
            QString t = valor.toString();
            t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%"))
                .replace(QLatin1Char('_'), QStringLiteral("\\_"));
            valor = (c.op == Operador::Contem ? QStringLiteral("%") : QString()) + t + QStringLiteral("%");
            m.filtro(QStringLiteral(" AND CAST(%1 AS TEXT) ILIKE %2 ESCAPE '\\' ").arg(coluna, par), par, valor);
            continue;
        }
        }
        m.filtro(QStringLiteral(" AND %1 %2 %3 ").arg(coluna, op, par), par, valor);
    }
}

TabelaTrabalho::TabelaTrabalho(QSqlDatabase db, const QString& nome, const QString& colunas) : db_(db), nome_(nome)
{
    if (!funcoes::IdentificadorValido(nome_)) throw std::invalid_argument("nome de tabela de trabalho inválido");
    funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(nome_), db_);
    funcoes::ExecuteSQL(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(nome_, colunas), db_);
}

TabelaTrabalho::~TabelaTrabalho()
{
    try {
        funcoes::ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(nome_), db_);
    } catch (...) {
        // a lost connection takes its TEMP tables with it
    }
}

void TabelaTrabalho::esvaziar()
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1").arg(nome_), db_);
}

QString TabelaTrabalho::daEstacao(const QString& prefixo)
{
    return funcoes::TabelaEstacao(prefixo);
}

}  // namespace relatorios
