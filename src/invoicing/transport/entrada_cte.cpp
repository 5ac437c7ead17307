#include "invoicing/transport/entrada_cte.h"

#include "shell/funcoes_sql.h"

#include <QSet>

namespace transportdesk {

namespace {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

// The columns the entry writes (a column name never comes from elsewhere).
const QSet<QString>& colunasEntrada()
{
    static const QSet<QString> c = {
        QStringLiteral("emissao"), QStringLiteral("cfop"), QStringLiteral("natureza_operacao"), QStringLiteral("tipo_cte"),
        QStringLiteral("tipo_servico"), QStringLiteral("tomador_servico"), QStringLiteral("forma_pagamento"),
        QStringLiteral("estado_ini"), QStringLiteral("codigo_cidade_ini"), QStringLiteral("nome_cidade_ini"),
        QStringLiteral("estado_fim"), QStringLiteral("codigo_cidade_fim"), QStringLiteral("nome_cidade_fim"),
        QStringLiteral("responsavel_seguro"), QStringLiteral("numero_averbacao_seguro"), QStringLiteral("declaracao"),
        QStringLiteral("rntrc"), QStringLiteral("data_previsao"), QStringLiteral("produto_predominante"),
        QStringLiteral("outras_caracteristicas"), QStringLiteral("total_carga"), QStringLiteral("total_servico"),
        QStringLiteral("valor_receber"), QStringLiteral("cst_icms"), QStringLiteral("bc_icms"), QStringLiteral("valor_bc_icms"),
        QStringLiteral("aliquota_icms"), QStringLiteral("valor_icms"), QStringLiteral("predbc_icms"), QStringLiteral("obscont"),
        QStringLiteral("obsfisco"), QStringLiteral("obs")};
    return c;
}

struct ColunasParte {
    const char* codigo;
    const char* nome;
    bool soAtivos;
    const char* naoEncontrado;
};

ColunasParte colunasParte(ParteCTe p)
{
    switch (p) {
    case ParteCTe::Remetente: return {"codigo_remetente", "nome_remetente", true, "Codigo  não encontrada"};
    case ParteCTe::Destinatario: return {"codigo_destinatario", "nome_destinatario", false, "Codigo  não encontrada"};
    case ParteCTe::Expedidor: return {"codigo_expedidor", "nome_expedidor", false, "Codigo  não encontrada"};
    case ParteCTe::Recebedor: return {"codigo_recebedor", "nome_recebedor", false, "Codigo  não encontrada"};
    case ParteCTe::Outros: return {"codigo_outros", "nome_outros", false, "Codigo  não encontrada"};
    default: return {"codigo_seguradora", "nome_seguradora", false, "Codigo não encontrada"};
    }
}

const QSet<QString>& listas()
{
    static const QSet<QString> l = {QStringLiteral("cte_notas_referenciadas"), QStringLiteral("cte_unidades"),
                                    QStringLiteral("cte_componentes")};
    return l;
}

}  // namespace

const std::vector<ValidacaoEntrada>& ValidacoesCTe()
{
    static const std::vector<ValidacaoEntrada> v = {
        {"rntrc", "Geral", QStringLiteral("Favor informar o Campo RNTRC")},
        {"produto_predominante", "Geral", QStringLiteral("Favor informar o Campo Produto Predominante")},
        {"data_previsao", "Geral", QStringLiteral("Favor informar o Campo Previsão de Entrega")},
        {"un_carga", "Geral", QStringLiteral("Favor informar As informações da Carga")},
        {"chave_nfe", "Geral", QStringLiteral("Favor informar ao menos Uma Chave de NFe")},
        {"codigo_remetente", "Envolvidos", QStringLiteral("Favor informar o Remetente")},
        {"codigo_destinatario", "Envolvidos", QStringLiteral("Favor informar o Destinatário")},
    };
    return v;
}

EntradaCTe::EntradaCTe(QSqlDatabase db) : m_db(db), m_estado(db, DescritorCTe()) {}

int EntradaCTe::Novo(const QDate& hoje)
{
    const int numero = ValorSQL(QStringLiteral("INSERT INTO cte (emissao, status, tipo_cte, tipo_servico, tomador_servico, forma_pagamento, "
                                       "responsavel_seguro, indglobalizado) VALUES (:pHoje, :pStatus, 0, 0, 0, 0, 0, 'N') "
                                       "RETURNING numero"),
                        {{QStringLiteral(":pHoje"), hoje}, {QStringLiteral(":pStatus"), kStatusEmDigitacao}}, m_db)
                   .toInt();
    m_estado.Novo(numero);
    return numero;
}

bool EntradaCTe::Abrir(int numero) { return m_estado.Abrir(numero); }

QString EntradaCTe::Alterar(const std::function<ResultadoTransporte(int)>& reabrir) { return m_estado.Alterar(reabrir); }

ResultadoTransporte EntradaCTe::SalvarEGerar(const std::function<ResultadoTransporte(int)>& gerar)
{
    return m_estado.SalvarEGerar([this] { return Validar(); }, gerar);
}

void EntradaCTe::Fechar() { m_estado.Fechar(); }

void EntradaCTe::Definir(const QString& coluna, const QVariant& valor)
{
    const QString c = coluna.toLower();
    if (!colunasEntrada().contains(c)) throw std::invalid_argument("coluna fora da entrada do CT-e");
    if (!Editando()) throw std::logic_error("CT-e fora de edição");
    ExecuteSQL(QStringLiteral("UPDATE cte SET %1 = :pValor WHERE numero = :pNum").arg(c),
               {{QStringLiteral(":pValor"), valor}, {QStringLiteral(":pNum"), Numero()}}, m_db);
}

QVariant EntradaCTe::Valor(const QString& coluna) const
{
    return ValorSQL(QStringLiteral("SELECT %1 FROM cte WHERE numero = :pNum").arg(coluna.toLower()),
                    {{QStringLiteral(":pNum"), Numero()}}, m_db);
}

QString EntradaCTe::DefinirParte(ParteCTe parte, const QString& codigo)
{
    const ColunasParte c = colunasParte(parte);
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    const QVariant nome = ok ? ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :pCod%1")
                                            .arg(c.soAtivos ? QStringLiteral(" AND ativo = TRUE") : QString()),
                                        {{QStringLiteral(":pCod"), cod}}, m_db)
                             : QVariant();
    if (!nome.isValid()) return QString::fromUtf8(c.naoEncontrado);
    ExecuteSQL(QStringLiteral("UPDATE cte SET %1 = :pCod, %2 = :pNome WHERE numero = :pNum")
                   .arg(QLatin1String(c.codigo), QLatin1String(c.nome)),
               {{QStringLiteral(":pCod"), cod}, {QStringLiteral(":pNome"), nome}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    return QString();
}

QString EntradaCTe::DefinirGlobalizado(bool globalizado)
{
    if (globalizado && Contar(QStringLiteral("cte_notas_referenciadas")) < 5) return kGlobalizadoPoucasNotas;
    if (globalizado)
        ExecuteSQL(QStringLiteral("UPDATE cte SET indglobalizado = 'S', codigo_destinatario = NULL, nome_destinatario = :pNome "
                                  "WHERE numero = :pNum"),
                   {{QStringLiteral(":pNome"), kDestinatarioGlobalizado}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    else
        ExecuteSQL(QStringLiteral("UPDATE cte SET indglobalizado = 'N', nome_destinatario = CASE WHEN nome_destinatario = :pNome "
                                  "THEN NULL ELSE nome_destinatario END WHERE numero = :pNum"),
                   {{QStringLiteral(":pNome"), kDestinatarioGlobalizado}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    return QString();
}

bool EntradaCTe::Globalizado() const { return Valor(QStringLiteral("indglobalizado")).toString().trimmed() == QLatin1String("S"); }

void EntradaCTe::IncluirNota(const QString& chave)
{
    ExecuteSQL(QStringLiteral("INSERT INTO cte_notas_referenciadas (numero, nfe_referenciada) VALUES (:pNum, :pChave)"),
               {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pChave"), chave}}, m_db);
}

void EntradaCTe::IncluirUnidade(const QString& un, const QString& tipoMedida, double quantidade)
{
    ExecuteSQL(QStringLiteral("INSERT INTO cte_unidades (numero, un, tipo_medida, qtd) VALUES (:pNum, :pUn, :pTipo, :pQtd)"),
               {{QStringLiteral(":pNum"), Numero()},
                {QStringLiteral(":pUn"), un.trimmed()},
                {QStringLiteral(":pTipo"), tipoMedida.trimmed()},
                {QStringLiteral(":pQtd"), quantidade}},
               m_db);
}

void EntradaCTe::IncluirComponente(const QString& nome, double valor)
{
    ExecuteSQL(QStringLiteral("INSERT INTO cte_componentes (numero, componente, valor) VALUES (:pNum, :pNome, :pValor)"),
               {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pNome"), nome}, {QStringLiteral(":pValor"), valor}}, m_db);
}

void EntradaCTe::Excluir(const QString& tabela, int codigo)
{
    if (!listas().contains(tabela) || !Editando()) return;
    ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE numero = :pNum AND codigo = :pCod").arg(tabela),
               {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pCod"), codigo}}, m_db);
}

int EntradaCTe::Contar(const QString& tabela) const
{
    if (!listas().contains(tabela)) return 0;
    return ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pNum").arg(tabela), {{QStringLiteral(":pNum"), Numero()}}, m_db)
        .toInt();
}

std::optional<ValidacaoEntrada> EntradaCTe::Validar() const
{
    const auto vazio = [&](const char* coluna) {
        const QVariant v = Valor(QString::fromLatin1(coluna));
        return v.isNull() || v.toString().trimmed().isEmpty();
    };
    const bool declaracao = Valor(QStringLiteral("declaracao")).toBool();
    const bool globalizado = Globalizado();
    const bool falha[] = {vazio("rntrc"),
                          vazio("produto_predominante"),
                          Valor(QStringLiteral("data_previsao")).isNull(),
                          Contar(QStringLiteral("cte_unidades")) == 0,
                          !declaracao && Contar(QStringLiteral("cte_notas_referenciadas")) == 0,
                          vazio("codigo_remetente"),
                          !globalizado && vazio("codigo_destinatario")};
    const auto& v = ValidacoesCTe();
    for (size_t i = 0; i < v.size(); ++i)
        if (falha[i]) return v[i];
    return std::nullopt;
}

}  // namespace transportdesk
