#include "invoicing/transport/entrada_mdfe.h"

#include "invoicing/transport/situacao_transporte.h"
#include "shell/funcoes_sql.h"

#include <stdexcept>

namespace transportdesk {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

const std::vector<EditorListaMDFe>& EditoresMDFe()
{
    static const std::vector<EditorListaMDFe> editores{
        {ListaMDFe::Percurso, "mdfe_percurso", {"uf"}, {{"uf", QStringLiteral("Alerta Preencher o Estado")}}, QString()},
        {ListaMDFe::Documentos,
         "mdfe_documentos",
         {"tipo_documento", "chave_documento", "uf", "codigo_cidade", "cidade"},
         {{"tipo_documento", QStringLiteral("Por Favor Preencher o Tipo de Documento")},
          {"chave_documento", QStringLiteral("Por Favor Adicionar Chave do Documento")},
          {"cidade", QStringLiteral("Por Favor Preencher a Cidade")}},
         QStringLiteral("Documento Inserido Com Sucesso")},
        {ListaMDFe::CIOT,
         "mdfe_ciot",
         {"tipo_pessoa", "ciot", "cpfcnpj_responsavel_ciot"},
         {{"ciot", QStringLiteral("Por Favor Preencher o CIOT")},
          {"cpfcnpj_responsavel_ciot", QStringLiteral("Por Favor Preencher o CPF/CNPJ")}},
         QStringLiteral("CIOT Inserido Com Sucesso")},
        {ListaMDFe::Contratantes,
         "mdfe_contratantes",
         {"cpfcnpj_contratante"},
         {{"cpfcnpj_contratante", QStringLiteral("Por Favor Informe o CNPJ da Contratante")}},
         QStringLiteral("Contratante Incluida Com Sucesso")},
        {ListaMDFe::Seguros,
         "mdfe_seguros",
         {"responsavel", "nome_seguradora", "cpfcnpj_seguradora", "numero_apolice"},
         {{"responsavel", QStringLiteral("Por Favor Preencher o Responsavel")},
          {"cpfcnpj_seguradora", QStringLiteral("Por Favor Preencher o CPF/CNPJ da Seguradora")}},
         QStringLiteral("Seguro Inserido Com Sucesso")},
        {ListaMDFe::Lacres, "mdfe_lacres", {"lacre"}, {{"lacre", QStringLiteral("Por Favor Preencher o Lacre")}}, QString()},
        {ListaMDFe::ValePedagio,
         "mdfe_vale_pedagio",
         {"tipo_pessoa", "numero_comprovante", "cpfcnpj_fornecedor_vale_pedagio", "cpfcnpj_responsavel_pagto_vale_pedagio"},
         {{"cpfcnpj_fornecedor_vale_pedagio", QStringLiteral("Por Favor Preencher o CNPJ do Fornecedor do Vale Pedágio")},
          {"numero_comprovante", QStringLiteral("Por Favor Preencher o Número do Comprovante")}},
         QStringLiteral("Vale Pedágio Inserido Com Sucesso")},
    };
    return editores;
}

namespace {

const EditorListaMDFe& EditorDe(ListaMDFe lista)
{
    for (const EditorListaMDFe& e : EditoresMDFe())
        if (e.lista == lista) return e;
    throw std::logic_error("lista de MDF-e sem editor");
}

}  // namespace

EntradaMDFe::EntradaMDFe(QSqlDatabase db) : m_db(db) {}

int EntradaMDFe::Novo(const QDate& hoje)
{
    m_numero = ValorSQL(QStringLiteral("INSERT INTO mdfe (emissao, status, tipo_modal) VALUES (:pHoje, :pStatus, :pModal) "
                                       "RETURNING numero"),
                        {{QStringLiteral(":pHoje"), hoje},
                         {QStringLiteral(":pStatus"), kStatusEmDigitacao},
                         {QStringLiteral(":pModal"), QStringLiteral("RODOVIÁRIO")}},
                        m_db)
                   .toInt();
    return m_numero;
}

EntradaMDFe::Inclusao EntradaMDFe::Incluir(ListaMDFe lista, const std::map<QString, QVariant>& valores)
{
    const EditorListaMDFe& e = EditorDe(lista);
    std::map<QString, QVariant> limpos;
    for (const auto& [coluna, valor] : valores) {
        const QString c = coluna.toLower();
        bool conhecida = false;
        for (const char* x : e.colunas) conhecida = conhecida || c == QLatin1String(x);
        if (!conhecida) throw std::invalid_argument(QStringLiteral("Coluna %1 não pertence a %2").arg(coluna, QLatin1String(e.tabela)).toStdString());
        limpos[c] = valor.typeId() == QMetaType::QString ? QVariant(valor.toString().trimmed()) : valor;
    }
    const auto texto = [&](const char* c) {
        const auto it = limpos.find(QLatin1String(c));
        return it == limpos.end() ? QString() : it->second.toString().trimmed();
    };
    if (lista == ListaMDFe::Percurso && !texto("uf").isEmpty() &&
        ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_percurso WHERE numero = :pNum AND uf = :pEstado"),
                 {{QStringLiteral(":pNum"), m_numero}, {QStringLiteral(":pEstado"), texto("uf")}}, m_db)
                .toInt() > 0)
        return {false, kEstadoRepetido};
    for (const CampoObrigatorio& o : e.obrigatorios) {
        if (texto(o.coluna).isEmpty()) return {false, o.mensagem};
        if (lista == ListaMDFe::Documentos && QLatin1String(o.coluna) == QLatin1String("chave_documento") &&
            texto(o.coluna).size() != 44)
            return {false, kChaveTamanho};
    }
    QStringList colunas{QStringLiteral("numero")}, marcas{QStringLiteral(":pNumero")};
    funcoes::Parametros p{{QStringLiteral(":pNumero"), m_numero}};
    for (const auto& [c, v] : limpos) {
        colunas << c;
        marcas << QStringLiteral(":p_") + c;
        p.push_back({QStringLiteral(":p_") + c, v});
    }
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(e.tabela), colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
               p, m_db);
    return {true, e.sucesso};
}

int EntradaMDFe::Contar(ListaMDFe lista) const
{
    return ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pNum").arg(QLatin1String(EditorDe(lista).tabela)),
                    {{QStringLiteral(":pNum"), m_numero}}, m_db)
        .toInt();
}

}  // namespace transportdesk
