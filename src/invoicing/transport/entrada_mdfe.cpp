/*
 * Drives the data entry of one MDF-e (electronic cargo manifest) through SQL on the mdfe row and
 * its list tables. Two static tables steer it: EditoresMDFe describes the child lists,
 * ValidacoesMDFe the checks made before generating. The manifest's own fields go through Definir
 * or DefinirVeiculo, list rows through Incluir and Excluir, and changes to the documents list lead
 * on to TotalizarDocumentos. Methods work on the manifest whose number Numero() gives, and the
 * editing calls answer with a message instead of writing when Editando() is false. SalvarEGerar
 * hands Validar and the caller's generator to m_estado, the state object that Novo also goes
 * through.
 */
#include "invoicing/transport/entrada_mdfe.h"

#include "invoicing/transport/identificadores_transporte.h"
#include "invoicing/transport/situacao_transporte.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"

#include <QSqlQuery>
#include <QRegularExpression>

#include <stdexcept>

namespace transportdesk {

using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

// Incluir, Excluir, Contar, Linhas and Limite work from these entries, so a list is changed here
// and not in those methods. An entry holds, in order, the list's key, its table, its columns, the
// required columns with their messages, the success text and the whole-number columns with their
// captions. Table and column names are pasted into SQL text, so they must match the database
// exactly. The vector is static, which keeps the references handed out by EditorDe valid.
const std::vector<EditorListaMDFe>& EditoresMDFe()
{
    // Shared by the city's code and its name, so the user reads the same message whichever of the
    // two is blank.
    static const QString cidade = QStringLiteral("Por Favor Preencher a Cidade de Carregamento");
    static const QString dadosTransportadora = QStringLiteral("Informe Um Código de Condutor Que Possua Nome e CPF");
    // Required columns are tested in the order written, and the first blank one gives the message.
    // A third member in a required entry names a yes/no column: the requirement then applies just
    // when that column is true. An owner's RNTRC on a trailer, for example, is demanded when
    // reboque_proprio is true and ignored otherwise.
    static const std::vector<EditorListaMDFe> editores{
        {ListaMDFe::Percurso, "mdfe_percurso", {"uf"}, {{"uf", QStringLiteral("Alerta Preencher o Estado")}}, QString()},
        {ListaMDFe::Carregamento,
         "mdfe_carregamento",
         {"codigo_estado", "nome_estado", "codigo_cidade", "nome_cidade"},
         {{"codigo_cidade", cidade}, {"nome_cidade", cidade}},
         QString(),
         {{"codigo_estado", "UF de Carregamento"}, {"codigo_cidade", "Cidade de Carregamento"}}},
        {ListaMDFe::Documentos,
         "mdfe_documentos",
         {"tipo_documento", "chave_documento", "uf", "codigo_cidade", "cidade"},
         {{"tipo_documento", QStringLiteral("Por Favor Preencher o Tipo de Documento")},
          {"chave_documento", QStringLiteral("Por Favor Adicionar Chave do Documento")},
          {"cidade", QStringLiteral("Por Favor Preencher a Cidade")}},
         QStringLiteral("Documento Inserido Com Sucesso"),
         {{"codigo_cidade", "Cidade"}}},
        {ListaMDFe::CIOT,
         "mdfe_ciot",
         {"tipo_pessoa", "ciot", "cpfcnpj_responsavel_ciot"},
         {{"ciot", QStringLiteral("Por Favor Preencher o CIOT")},
          {"cpfcnpj_responsavel_ciot", QStringLiteral("Por Favor Preencher o CPF/CNPJ")}},
         QStringLiteral("CIOT Inserido Com Sucesso")},
        {ListaMDFe::Condutores,
         "mdfe_condutores",
         {"codigo_condutor", "nome_condutor", "cpf_condutor"},
         {{"codigo_condutor", QStringLiteral("Por Favor Informe o Código do Condutor")},
          {"nome_condutor", dadosTransportadora},
          {"cpf_condutor", dadosTransportadora}},
         QStringLiteral("Condutor Incluído Com Sucesso"),
         {{"codigo_condutor", "Código"}}},
        {ListaMDFe::Reboques,
         "mdfe_reboque",
         {"codigo_reboque", "placa", "renavan", "tara", "capacidadekg", "capacidadem3", "tipo_carroceria", "uf_licenciamento",
          "reboque_proprio", "cpfcnpj_proprietario", "rntrc", "nome_proprietario", "ie_proprietario", "uf_proprietario",
          "tipo_proprietario"},
         {{"tara", QStringLiteral("Por Favor Preencher a Tara")},
          {"placa", QStringLiteral("Por Favor Preencher a Placa do Reboque")},
          {"cpfcnpj_proprietario", QStringLiteral("Por Favor Preencher o CPF/CNPJ do Proprietário do Reboque"), "reboque_proprio"},
          {"rntrc", QStringLiteral("Por Favor Preencher o RNTRC do Proprietário do Reboque"), "reboque_proprio"},
          {"nome_proprietario", QStringLiteral("Por Favor Preencher o Nome do Proprietário do Reboque"), "reboque_proprio"},
          {"uf_proprietario", QStringLiteral("Por Favor Preencher a UF do Proprietário do Reboque"), "reboque_proprio"}},
         QStringLiteral("Reboque Inserido Com Sucesso"),
         {{"codigo_reboque", "Código Interno do Veículo"},
          {"tara", "Tara em KG"},
          {"capacidadekg", "Capacidade em KG"},
          {"capacidadem3", "Capacidade em M3"},
          {"uf_licenciamento", "UF Licenciamento"},
          {"tipo_proprietario", "Tipo do Proprietário"}}},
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
    // Built on the first call and shared by later ones; callers get a reference, not a copy.
    return editores;
}

// The order of entries is the order in which Validar reports problems, one at a time. The first
// member of an entry must be spelled as in the campos array of Validar: a name missing there reads
// as "no failure", so the check would pass silently.
const std::vector<ValidacaoEntrada>& ValidacoesMDFe(bool transportadora)
{
    // These texts are used by both lists below, so a change of wording reaches carriers and other
    // issuers alike.
    static const QString rodado = QStringLiteral("É Necessario informar o tipo de Rodado na Aba Modal/Veiculo de Tração");
    static const QString carroceria = QStringLiteral("É Necessario informar o tipo de Carroceria na Aba Modal/Veiculo de Tração");
    static const QString licenciamento =
        QStringLiteral("É Necessario informar a UF de Licenciamento do Veiculo na Aba Modal/Veiculo de Tração");
    static const QString placa = QStringLiteral("É Necessario informar a Placa do Veiculo na Aba Modal/Veiculo de Tração");
    static const QString condutor = QStringLiteral("É Necessario Inserir ao menos um Condutor na Aba Modal/Condutores");
    // a hired truck: its owner as the layout requires it (document, RNTRC, name, state)
    static const ValidacaoEntrada dono[] = {
        {"prop_cpfcnpj", "Dados do Proprietário",
         QStringLiteral("É Necessario informar o CPF/CNPJ do Proprietário na Aba Modal/Dados do Proprietário")},
        {"prop_rntrc", "Dados do Proprietário", QStringLiteral("É Necessario informar o RNTRC do Proprietário na Aba Modal/Dados do Proprietário")},
        {"prop_nome", "Dados do Proprietário", QStringLiteral("É Necessario informar o Nome do Proprietário na Aba Modal/Dados do Proprietário")},
        {"prop_uf", "Dados do Proprietário", QStringLiteral("É Necessario informar a UF do Proprietário na Aba Modal/Dados do Proprietário")},
    };
    // The list for a carrier. It asks for a contracting party, which the other list does not, and
    // leaves out the loading and unloading states, the loading city, the capacity in M3 and the
    // unit of measure.
    static const std::vector<ValidacaoEntrada> cte = {
        {"chave_documento", "Documentos", QStringLiteral("É Necessario Inserir ao menos um CTe na Aba Documentos")},
        {"codigo_condutor", "Condutores", condutor},
        {"contratante_tipo_pessoa", "Contratantes",
         QStringLiteral("É Necessario Inserir ao menos um Contratante na Aba Modal/Contratantes")},
        {"tipo_rodado_veiculo", "Veiculo de Tração", rodado},
        {"tipo_carroceria_veiculo", "Veiculo de Tração", carroceria},
        {"uf_licenciamento_veiculo", "Veiculo de Tração", licenciamento},
        {"placa_veiculo", "Veiculo de Tração", placa},
        dono[0], dono[1], dono[2], dono[3],
    };
    // The list for an issuer that is not a carrier. The driver comes near the end here but second
    // in the carrier's list, so the same incomplete manifest can give a different first message in
    // each.
    static const std::vector<ValidacaoEntrada> nfe = {
        {"codigo_estado_inicio", "Geral", QStringLiteral("É Necessario Inserir a UF de carregamento na Aba Geral")},
        {"codigo_estado_fim", "Geral", QStringLiteral("É Necessario Inserir a UF de descarregamento na Aba Geral")},
        {"cidade_carregamento", "Geral", QStringLiteral("É Necessario Inserir ao menos uma Cidade de Carregamento na Aba Geral")},
        {"chave_documento", "Documentos", QStringLiteral("É Necessario Inserir ao menos uma NFe na Aba Documentos")},
        {"tipo_rodado_veiculo", "Veiculo de Tração", rodado},
        {"tipo_carroceria_veiculo", "Veiculo de Tração", carroceria},
        {"uf_licenciamento_veiculo", "Veiculo de Tração", licenciamento},
        {"placa_veiculo", "Veiculo de Tração", placa},
        dono[0], dono[1], dono[2], dono[3],
        {"capacidadem3", "Veiculo de Tração",
         QStringLiteral("É Necessario informar a Capacidade em M3 do Veiculo na Aba Modal/Veiculo de Tração")},
        {"codigo_condutor", "Condutores", condutor},
        {"un_medida", "Totalizadores", QStringLiteral("É Necessario informar a Unidade de Medida na Aba Totalizadores")},
    };
    return transportadora ? cte : nfe;
}

namespace {

// Linear search by key. A list value added to the enumeration without an entry in EditoresMDFe
// ends in the logic_error, which signals a programming mistake and not a user's one.
const EditorListaMDFe& EditorDe(ListaMDFe lista)
{
    for (const EditorListaMDFe& e : EditoresMDFe())
        if (e.lista == lista) return e;
    throw std::logic_error("lista de MDF-e sem editor");
}

// The manifest's own columns the entry posts, by kind: text, whole number, decimal, date, yes/no.
struct ColunaMDFe {
    // Goes into the UPDATE and SELECT text as it stands, so it must be the real column name, in
    // lower case because callers lower their input before comparing.
    const char* nome;
    // One of 't', 'i', 'n', 'd' or 'b', read by converter. A letter it does not know falls into
    // its default branch and is treated as yes/no.
    char tipo;
    // Caption quoted in the messages to the user. It is UTF-8 source text, hence the fromUtf8
    // where it is used.
    const char* rotulo;
};
// Acts as the list of columns Definir may write: one absent here, such as status, makes it throw.
// Note the sense of veiculo_tracao_proprio: as its caption says, true means the truck does not
// belong to the issuer, and Validar then demands the owner's data.
const ColunaMDFe kColunasMDFe[] = {
    {"emissao", 'd', "Emissão"},
    {"codigo_estado_inicio", 'i', "UF de Carregamento"},
    {"codigo_estado_fim", 'i', "UF de Descarregamento"},
    {"rntrc", 't', "RNTRC / ANTT"},
    {"codigo_veiculo", 'i', "Código Interno do Veículo"},
    {"placa_veiculo", 't', "Placa do Veículo"},
    {"tipo_carroceria_veiculo", 't', "Tipo de Carroceria"},
    {"tipo_rodado_veiculo", 't', "Tipo de Rodado"},
    {"renavan", 't', "RENAVAN"},
    {"tara", 'i', "Tara em KG"},
    {"capacidadekg", 'i', "Capacidade em KG"},
    {"capacidadem3", 'i', "Capacidade em M3"},
    {"uf_licenciamento_veiculo", 'i', "UF Licenciamento"},
    {"veiculo_tracao_proprio", 'b', "Veículo não pertence a empresa emitente do MDfe"},
    {"cpfcnpj_proprietario", 't', "CPF/CNPJ do Proprietário"},
    {"rntrc_proprietario", 't', "RNTRC do Proprietário"},
    {"nome_proprietario", 't', "Nome do Proprietário"},
    {"ie_proprietario", 't', "IE do Proprietário"},
    {"uf_proprietario", 't', "UF do Proprietário"},
    {"tipo_proprietario", 'i', "Tipo do Proprietário"},
    {"cep_local_carga", 't', "CEP Onde Foi carregado"},
    {"cep_local_descarga", 't', "CEP Onde Foi Descarregado"},
    {"produto_predominante", 't', "Produto Predominante da carga"},
    {"gtin", 'i', "GTIN"},
    {"tipo_carga", 't', "Tipo de Carga"},
    {"ncm", 't', "NCM"},
    {"valor_total", 'n', "Valor Total"},
    {"peso_kg", 'n', "Peso (KG)"},
    {"un_medida", 't', "UN. Medida"},
    {"inf_adicionais", 't', "Informações Adicionais"},
};

// Exact, case-sensitive match; null means the column is not part of the entry, and both callers
// turn that into an exception unless Valor finds it among its extra read-only columns.
const ColunaMDFe* colunaMDFe(const QString& c)
{
    for (const ColunaMDFe& x : kColunasMDFe)
        if (c == QLatin1String(x.nome)) return &x;
    return nullptr;
}

// A value typed into a field of that kind as the column takes it (a blank is no value); false when
// the text is no number.
bool converter(char tipo, const QVariant& v, QVariant& out)
{
    // Only text is trimmed and parsed. A value that already arrives as a number skips the parsing
    // in the 'i' and 'n' branches and is passed on unchanged.
    const bool texto = v.typeId() == QMetaType::QString;
    const QString s = texto ? v.toString().trimmed() : QString();
    switch (tipo) {
    // A blank text stays an empty string here, whereas the number and date kinds turn a blank into
    // a typed null.
    case 't': out = texto ? QVariant(s) : v; return true;
    case 'i':
        if (!texto) { out = v; return true; }
        // The null keeps its integer type, so the column is cleared rather than set to 0. Text
        // such as "12,5" or "1.000" fails in the parse that follows.
        if (s.isEmpty()) { out = QVariant(QMetaType(QMetaType::LongLong)); return true; }
        { bool ok = false; const qlonglong n = s.toLongLong(&ok); out = n; return ok; }
    case 'n':
        if (!texto) { out = v; return true; }
        // The null is typed as text because decimals leave this branch as text too.
        if (s.isEmpty()) { out = QVariant(QMetaType(QMetaType::QString)); return true; }
        {
            QString t = s;
            // A comma marks Brazilian notation: dots are thousands separators and go first, then
            // the comma becomes the decimal point. "1.234,56" turns into "1234.56". Without a
            // comma the dot is kept as the decimal point, so "1234.56" stays as it is. Swapping
            // the two steps would delete the new decimal point.
            if (t.contains(u',')) t = t.remove(u'.').replace(u',', u'.');
            bool ok = false;
            // The parse only tests the text. The text itself is what gets bound, so the decimal
            // digits are not rounded through a double.
            t.toDouble(&ok);
            out = t;
            return ok;
        }
    case 'd':
        // A blank clears the date; without this test it would reach the validity check below and
        // be refused.
        if (texto && s.isEmpty()) { out = QVariant(QMetaType(QMetaType::QDate)); return true; }
        // Qt reads date text in ISO form here: "2024-05-31" converts, "31/05/2024" gives an
        // invalid date and the result is false.
        out = v.toDate();
        return out.toDate().isValid();
    // Qt's rule for text applies: empty, "0" and "false" are false, and other text is true.
    default: out = v.toBool(); return true;
    }
}

QString semNumero(const char* rotulo) { return QStringLiteral("O campo \"%1\" deve ser um número inteiro.").arg(QString::fromUtf8(rotulo)); }

// The common answer of the editing methods when the manifest is not open for editing. They return
// it before touching the database.
const QString kForaDeEdicao = QStringLiteral("Use Alterar para editar este MDF-e.");

// A list column as its message names it: the caption of a whole-number column, else its name.
QString rotuloLista(const EditorListaMDFe& e, const QString& coluna)
{
    for (const CampoInteiro& i : e.inteiros)
        if (coluna == QLatin1String(i.coluna)) return QString::fromUtf8(i.rotulo);
    QString r = coluna;
    r.replace(u'_', u' ');
    if (!r.isEmpty()) r[0] = r[0].toUpper();
    return r;
}

}  // namespace

// m_estado receives the names of the manifest's list tables. mdfe_descarregamento is added by hand
// because it has no entry in EditoresMDFe; the others follow from that table, so a new editor is
// included without a change here.
EntradaMDFe::EntradaMDFe(QSqlDatabase db, bool transportadora)
    : m_db(db), m_transportadora(transportadora), m_estado(db, DescritorMDFe(), [] {
          QStringList t{QStringLiteral("mdfe_descarregamento")};
          for (const EditorListaMDFe& e : EditoresMDFe()) t << QString::fromLatin1(e.tabela);
          return t;
      }())
{
}

// The callback inserts the row and reads its number back in the same statement through RETURNING,
// so no second query has to guess which row was created. It captures hoje by reference and is
// therefore meant to run during this call.
int EntradaMDFe::Novo(const QDate& hoje)
{
    return m_estado.Novo(hoje, [&] {
    return ValorSQL(QStringLiteral("INSERT INTO mdfe (emissao, status, tipo_modal) VALUES (:pHoje, :pStatus, :pModal) "
                                               "RETURNING numero"),
                                {{QStringLiteral(":pHoje"), hoje},
                                 {QStringLiteral(":pStatus"), kStatusEmDigitacao},
                                 {QStringLiteral(":pModal"), QStringLiteral("RODOVIÁRIO")}},
                                m_db)
                           .toInt();
    });
}

ResultadoTransporte EntradaMDFe::SalvarEGerar(const std::function<ResultadoTransporte(int)>& gerar)
{
    return m_estado.SalvarEGerar([this] { return Validar(); }, gerar);
}

// Works in two phases: every value is converted and checked first, then a single UPDATE writes
// them together. One bad value among five therefore leaves all five columns unchanged. An empty
// result means success; a user's mistake comes back as a message, while an unknown column is a
// caller's mistake and throws.
QString EntradaMDFe::Definir(const std::map<QString, QVariant>& valores)
{
    if (!Editando()) return kForaDeEdicao;
    QStringList sets;
    funcoes::Parametros p{{QStringLiteral(":pNumero"), Numero()}};
    for (const auto& [coluna, valor] : valores) {
        const QString c = coluna.toLower();
        const ColunaMDFe* k = colunaMDFe(c);
        // This check also guards the SQL below: c is pasted into the statement as a column name,
        // which cannot be bound as a parameter, so only names found in kColunasMDFe may get that
        // far.
        if (!k) throw std::invalid_argument(QStringLiteral("Coluna %1 não pertence à entrada do MDF-e").arg(coluna).toStdString());
        QVariant v;
        if (!converter(k->tipo, valor, v))
            return k->tipo == 'i' ? semNumero(k->rotulo)
                                  : QStringLiteral("O campo \"%1\" não tem um valor válido.").arg(QString::fromUtf8(k->rotulo));
        // bounded by the column itself: a value it would refuse is named here, nothing written
        if (const QString fora = funcoes::ConferirLimite(funcoes::LimiteDe(m_db, QStringLiteral("mdfe"), c), v, QString::fromUtf8(k->rotulo));
            !fora.isEmpty())
            return fora;
        sets << QStringLiteral("%1 = :p_%1").arg(c);
        p.push_back({QStringLiteral(":p_") + c, v});
    }
    // With nothing to set, the UPDATE would have an empty SET clause and fail; an empty map counts
    // as success.
    if (sets.isEmpty()) return QString();
    ExecuteSQL(QStringLiteral("UPDATE mdfe SET %1 WHERE numero = :pNumero").arg(sets.join(QStringLiteral(", "))), p, m_db);
    return QString();
}

// Reads one column straight from the database, so it reflects what was last written and not what
// is on the screen. It accepts the columns of kColunasMDFe plus three that Definir refuses:
// status, arquivo_gerado and tipo_modal.
QVariant EntradaMDFe::Valor(const QString& coluna) const
{
    const QString c = coluna.toLower();
    if (!colunaMDFe(c) && c != QLatin1String("status") && c != QLatin1String("arquivo_gerado") && c != QLatin1String("tipo_modal"))
        throw std::invalid_argument("coluna fora da entrada do MDF-e");
    return ValorSQL(QStringLiteral("SELECT %1 FROM mdfe WHERE numero = :pNum").arg(c), {{QStringLiteral(":pNum"), Numero()}}, m_db);
}

// Runs in a fixed order: unknown columns, edit state, repeated state, required fields, driver
// limit, whole numbers, adjustments for the list, column limits, then the insert. The first
// failure returns its message with nothing written. Later steps rely on earlier ones, since the
// limits are checked on values already trimmed, converted and adjusted.
EntradaMDFe::Inclusao EntradaMDFe::Incluir(ListaMDFe lista, const std::map<QString, QVariant>& valores)
{
    const EditorListaMDFe& e = EditorDe(lista);
    // Working copy keyed by lower-case column name. The later steps change or drop entries in it,
    // and what remains is exactly what is inserted.
    std::map<QString, QVariant> limpos;
    for (const auto& [coluna, valor] : valores) {
        const QString c = coluna.toLower();
        bool conhecida = false;
        for (const char* x : e.colunas) conhecida = conhecida || c == QLatin1String(x);
        // Thrown even when the manifest is closed, because a wrong column name is a mistake in the
        // calling code and not something the user can mend.
        if (!conhecida) throw std::invalid_argument(QStringLiteral("Coluna %1 não pertence a %2").arg(coluna, QLatin1String(e.tabela)).toStdString());
        limpos[c] = valor.typeId() == QMetaType::QString ? QVariant(valor.toString().trimmed()) : valor;
    }
    if (!Editando()) return {false, kForaDeEdicao};
    // Gives the text to test for blankness; a missing column, a null and spaces all come out as an
    // empty string. The hyphen is removed from this copy alone, so a plate is stored with its
    // hyphen.
    const auto texto = [&](const char* c) {
        const auto it = limpos.find(QLatin1String(c));
        if (it == limpos.end() || it->second.isNull()) return QString();
        QString t = it->second.toString().trimmed();
        // a masked plate without its letters and digits is empty
        if (lista == ListaMDFe::Reboques && QLatin1String(c) == QLatin1String("placa")) t.remove(u'-');
        return t.trimmed();
    };
    // A column that was not supplied counts as false, so a trailer sent without reboque_proprio is
    // treated as the issuer's own.
    const auto marcado = [&](const char* c) {
        const auto it = limpos.find(QLatin1String(c));
        return it != limpos.end() && it->second.toBool();
    };
    // A state may appear once in a manifest's route. A blank one is skipped here so that the
    // required-field check below can answer with its own message.
    if (lista == ListaMDFe::Percurso && !texto("uf").isEmpty() &&
        ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_percurso WHERE numero = :pNum AND uf = :pEstado"),
                 {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pEstado"), texto("uf")}}, m_db)
                .toInt() > 0)
        return {false, kEstadoRepetido};
    for (const CampoObrigatorio& o : e.obrigatorios) {
        // Conditional requirement: skipped while the yes/no column it depends on is false or
        // absent.
        if (o.quando && !marcado(o.quando)) continue;
        if (texto(o.coluna).isEmpty()) return {false, o.mensagem};
        // An access key has 44 characters. The length is tested after trimming, so surrounding
        // spaces do not count, but separators typed inside the key do.
        if (lista == ListaMDFe::Documentos && QLatin1String(o.coluna) == QLatin1String("chave_documento") &&
            texto(o.coluna).size() != 44)
            return {false, kChaveTamanho};
    }
    // Asked after the required fields, so an incomplete driver is reported as incomplete even when
    // the list is already full.
    if (lista == ListaMDFe::Condutores && CondutoresNoLimite()) return {false, kLimiteCondutoresAtingido};
    // Turns typed text into numbers before the limits are compared. A column that was not sent is
    // left out of the insert, while one sent blank is inserted as null.
    for (const CampoInteiro& i : e.inteiros) {
        const auto it = limpos.find(QLatin1String(i.coluna));
        if (it == limpos.end()) continue;
        QVariant v;
        if (!converter('i', it->second, v)) return {false, semNumero(i.rotulo)};
        it->second = v;
    }
    if (lista == ListaMDFe::Reboques && !marcado("reboque_proprio")) {
        // the emitter's own trailer has no owner data
        for (const char* c : {"cpfcnpj_proprietario", "rntrc", "nome_proprietario", "ie_proprietario", "uf_proprietario"})
            limpos.erase(QLatin1String(c));
        // Written as 0 even if the caller sent another value, so a type left over from an earlier
        // choice does not stay on a trailer without an owner.
        limpos[QStringLiteral("tipo_proprietario")] = 0;
    }
    if (lista == ListaMDFe::Condutores) {
        // a carrier's CNPJ given as the driver's document does not fit the column as shown
        QString cpf = texto("cpf_condutor");
        // A formatted CPF such as "000.000.000-00" has 14 characters and is kept as typed. A
        // formatted CNPJ such as "00.000.000/0000-00" has 18, so it is reduced to its 14 digits.
        if (cpf.size() > 14) cpf.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        limpos[QStringLiteral("cpf_condutor")] = cpf;
    }
    // Runs on the final values, after the owner columns were dropped and the document shortened;
    // checked earlier, it could refuse a value that is never stored.
    for (const auto& [c, v] : limpos)
        if (const QString fora = funcoes::ConferirLimite(funcoes::LimiteDe(m_db, QLatin1String(e.tabela), c), v, rotuloLista(e, c));
            !fora.isEmpty())
            return {false, fora};
    // The manifest's number is not taken from the caller's map but from Numero(), so a row is tied
    // to the open manifest. Column names and markers are added in step, which keeps each value
    // under its own column.
    QStringList colunas{QStringLiteral("numero")}, marcas{QStringLiteral(":pNumero")};
    funcoes::Parametros p{{QStringLiteral(":pNumero"), Numero()}};
    for (const auto& [c, v] : limpos) {
        colunas << c;
        marcas << QStringLiteral(":p_") + c;
        p.push_back({QStringLiteral(":p_") + c, v});
    }
    // a row whose commit's answer is lost is looked for by its key: listed twice, a document would
    // count twice in the cargo's totals
    try {
        funcoes::InsereConferido(m_db,
                                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING pk")
                                     .arg(QLatin1String(e.tabela), colunas.join(QStringLiteral(", ")),
                                          marcas.join(QStringLiteral(", "))),
                                 p, QLatin1String(e.tabela), QStringLiteral("pk"));
    } catch (const funcoes::EDesfechoIncerto& x) {
        // The third member tells the caller that the outcome is unknown: the row may or may not
        // exist, unlike the other refusals, where nothing was inserted.
        return {false, MensagemListaIncerta(x), true};
    }
    // The new document changes the cargo's value and perhaps its weight. The result is ignored
    // because leaving the totals alone is a normal outcome.
    if (lista == ListaMDFe::Documentos) TotalizarDocumentos();
    return {true, e.sucesso};
}

// Without a list the limit is that of a column of mdfe itself. Definir and Incluir take their
// limits from the same LimiteDe, so a form can restrict its input by the rule applied on saving.
funcoes::LimiteColuna EntradaMDFe::Limite(std::optional<ListaMDFe> lista, const QString& coluna) const
{
    return funcoes::LimiteDe(m_db, lista ? QLatin1String(EditorDe(*lista).tabela) : QLatin1String("mdfe"), coluna);
}

// Returns true when the totals were rewritten. This needs at least one document and a value found
// for each: with three documents and two values, 2 differs from 3 and nothing is written. If a key
// occurs in more than one CT-e or NF-e row, the one with the highest number is used. A CT-e
// without a cargo total counts as 0, but an NF-e without a value counts as not found.
bool EntradaMDFe::TotalizarDocumentos()
{
    // each document's value as this database issued it: a CT-e's cargo, an NF-e's total; a CT-e's
    // weight from its units in KG
    QSqlQuery q(m_db);
    funcoes::Executa(
        q,
        QStringLiteral(
            "WITH d AS (SELECT dc.tipo_documento, "
            "  (SELECT c.numero FROM cte c WHERE dc.tipo_documento = 'CTE' AND c.chave_cte = dc.chave_documento "
            "   ORDER BY c.numero DESC LIMIT 1) AS cte, "
            "  (SELECT n.valor_nota FROM nota1 n WHERE dc.tipo_documento = 'NFE' AND n.chave_nfe = dc.chave_documento "
            "   ORDER BY n.numero DESC LIMIT 1) AS nota "
            "  FROM mdfe_documentos dc WHERE dc.numero = :pNum), "
            "v AS (SELECT d.*, CASE WHEN d.cte IS NOT NULL THEN (SELECT COALESCE(c.total_carga, 0) FROM cte c WHERE c.numero = d.cte) "
            "  ELSE d.nota END AS valor, "
            "  (SELECT sum(u.qtd) FROM cte_unidades u WHERE u.numero = d.cte AND upper(trim(u.un)) = 'KG') AS peso FROM d) "
            "SELECT count(*), count(valor), COALESCE(sum(valor), 0)::text, count(peso), COALESCE(sum(peso), 0)::text FROM v"),
        {{QStringLiteral(":pNum"), Numero()}});
    // The sums arrive as text and are bound again as text, so the database's decimal values do not
    // pass through a double.
    if (!q.next()) return false;
    const int documentos = q.value(0).toInt();
    // a document of another issuer has no row here: the totals stay as typed
    if (documentos == 0 || q.value(1).toInt() != documentos) return false;
    QString sql = QStringLiteral("UPDATE mdfe SET valor_total = :pValor");
    funcoes::Parametros p{{QStringLiteral(":pValor"), q.value(2).toString()}, {QStringLiteral(":pNum"), Numero()}};
    // Weight comes from CT-e units alone, so a single NF-e, or a CT-e with no unit in KG, makes
    // this count fall short. For two CT-es of which one has a weight, the value is updated and
    // peso_kg stays as it was, since a partial sum would look like the whole cargo.
    if (q.value(3).toInt() == documentos) {
        sql += QStringLiteral(", peso_kg = :pPeso");
        p.push_back({QStringLiteral(":pPeso"), q.value(4).toString()});
    }
    ExecuteSQL(sql + QStringLiteral(" WHERE numero = :pNum"), p, m_db);
    return true;
}

// Returns an empty text on success. An insurance that still has endorsements is refused, so these
// have to be removed first with ExcluirAverbacao.
QString EntradaMDFe::Excluir(ListaMDFe lista, int pk)
{
    if (!Editando()) return kForaDeEdicao;
    const EditorListaMDFe& e = EditorDe(lista);
    if (lista == ListaMDFe::Seguros &&
        ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_seguros_averbacao WHERE pk_seguro = :pPk"), {{QStringLiteral(":pPk"), pk}}, m_db)
                .toInt() > 0)
        return kSeguroComAverbacoes;
    QSqlQuery q(m_db);
    // Both the manifest's number and pk must match, so a pk from another manifest deletes nothing
    // and is answered below by the affected-row count.
    funcoes::Executa(q, QStringLiteral("DELETE FROM %1 WHERE numero = :pNum AND pk = :pPk").arg(QLatin1String(e.tabela)),
                     {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pPk"), pk}});
    if (q.numRowsAffected() == 0) return QStringLiteral("O item selecionado não pertence a este MDF-e.");
    // Recomputed from the documents that are left. When the last one is removed there is nothing
    // to add up, and the totals keep their previous values.
    if (lista == ListaMDFe::Documentos) TotalizarDocumentos();
    return QString();
}

int EntradaMDFe::Contar(ListaMDFe lista) const
{
    return ValorSQL(QStringLiteral("SELECT count(*) FROM %1 WHERE numero = :pNum").arg(QLatin1String(EditorDe(lista).tabela)),
                    {{QStringLiteral(":pNum"), Numero()}}, m_db)
        .toInt();
}

// Gives each row as a map from column name to value, in pk order. The pk is included although the
// editor does not list it, because Excluir needs it to name the row.
std::vector<std::map<QString, QVariant>> EntradaMDFe::Linhas(ListaMDFe lista) const
{
    const EditorListaMDFe& e = EditorDe(lista);
    QStringList colunas{QStringLiteral("pk")};
    for (const char* c : e.colunas) colunas << QLatin1String(c);
    QSqlQuery q(m_db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE numero = :pNum ORDER BY pk")
                         .arg(colunas.join(QStringLiteral(", ")), QLatin1String(e.tabela)),
                     {{QStringLiteral(":pNum"), Numero()}});
    std::vector<std::map<QString, QVariant>> out;
    while (q.next()) {
        std::map<QString, QVariant> l;
        // colunas built the SELECT, so position i in the result belongs to name i; both must keep
        // coming from the same list.
        for (int i = 0; i < colunas.size(); ++i) l[colunas[i]] = q.value(i);
        out.push_back(std::move(l));
    }
    return out;
}

// An endorsement hangs on an insurance row and not directly on the manifest. That is why the
// insurance is first looked up with both its pk and the manifest's number: a pk from another
// manifest is refused before the insert.
EntradaMDFe::Inclusao EntradaMDFe::IncluirAverbacao(int pkSeguro, const QString& averbacao)
{
    if (!Editando()) return {false, kForaDeEdicao};
    const QString t = averbacao.trimmed();
    if (t.isEmpty()) return {false, kAverbacaoVazia};
    if (ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_seguros WHERE pk = :pPk AND numero = :pNum"),
                 {{QStringLiteral(":pPk"), pkSeguro}, {QStringLiteral(":pNum"), Numero()}}, m_db)
            .toInt() == 0)
        return {false, QStringLiteral("Selecione um seguro deste MDF-e.")};
    try {
        // Stores at most 30 characters: a text of 35 is accepted and loses its last five.
        funcoes::InsereConferido(m_db,
                                 QStringLiteral("INSERT INTO mdfe_seguros_averbacao (pk_seguro, averbacao) VALUES (:pPk, "
                                                ":pAverbacao) RETURNING pk"),
                                 {{QStringLiteral(":pPk"), pkSeguro}, {QStringLiteral(":pAverbacao"), t.left(30)}},
                                 QStringLiteral("mdfe_seguros_averbacao"), QStringLiteral("pk"));
    } catch (const funcoes::EDesfechoIncerto& x) {
        // As in Incluir, true marks an insert whose outcome could not be confirmed.
        return {false, MensagemListaIncerta(x), true};
    }
    return {true, kAverbacaoInserida};
}

// The subquery limits the deletion to endorsements of this manifest's insurances. If nothing
// matches, no row is removed and the answer is still the empty text of success.
QString EntradaMDFe::ExcluirAverbacao(int pk)
{
    if (!Editando()) return kForaDeEdicao;
    ExecuteSQL(QStringLiteral("DELETE FROM mdfe_seguros_averbacao WHERE pk = :pPk AND pk_seguro IN "
                              "(SELECT pk FROM mdfe_seguros WHERE numero = :pNum)"),
               {{QStringLiteral(":pPk"), pk}, {QStringLiteral(":pNum"), Numero()}}, m_db);
    return QString();
}

std::vector<std::pair<int, QString>> EntradaMDFe::Averbacoes(int pkSeguro) const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT pk, COALESCE(averbacao, '') FROM mdfe_seguros_averbacao WHERE pk_seguro = :pPk ORDER BY pk"),
                     {{QStringLiteral(":pPk"), pkSeguro}});
    std::vector<std::pair<int, QString>> out;
    while (q.next()) out.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return out;
}

// The type is compared exactly, so it has to be given as stored, for example 'CTE' or 'NFE', the
// spellings TotalizarDocumentos also looks for.
int EntradaMDFe::Quantidade(const QString& tipoDocumento) const
{
    return ValorSQL(QStringLiteral("SELECT count(*) FROM mdfe_documentos WHERE numero = :pNum AND tipo_documento = :pTipo"),
                    {{QStringLiteral(":pNum"), Numero()}, {QStringLiteral(":pTipo"), tipoDocumento}}, m_db)
        .toInt();
}

// A code that is blank or not a number gives the same "not found" message as one without a row.
// When the row exists but has no CPF, the name is still returned along with the message, so
// callers must look at mensagem and not at the name to tell success.
EntradaMDFe::DadosTransportadora EntradaMDFe::BuscarTransportadora(const QString& codigo) const
{
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    QSqlQuery q(m_db);
    if (ok)
        funcoes::Executa(q, QStringLiteral("SELECT COALESCE(nome, ''), COALESCE(cpf, ''), COALESCE(cnpj, '') FROM transportadoras "
                                           "WHERE codigo = :pCod"),
                         {{QStringLiteral(":pCod"), cod}});
    // The order of the test matters: with ok false no query was run, and the short circuit keeps
    // next() from being called on it.
    if (!ok || !q.next()) return {QString(), QString(), CondutorNaoEncontrado(codigo)};
    // a driver is a person: the layout takes a CPF only (a carrier's CNPJ there refuses the manifest)
    DadosTransportadora t{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), QString()};
    if (t.cpf.isEmpty()) t.mensagem = kTransportadoraSemDocumento;
    return t;
}

// Copies the plate, body type and wheel type from the vehicle's record into the manifest, so a
// later change to that record does not alter this manifest. The tare, capacities and licensing
// state are not copied. The values overwrite what was typed, and nulls in the record are copied as
// nulls.
QString EntradaMDFe::DefinirVeiculo(const QString& codigo)
{
    if (!Editando()) return kForaDeEdicao;
    bool ok = false;
    const int cod = codigo.trimmed().toInt(&ok);
    QSqlQuery q(m_db);
    if (ok)
        funcoes::Executa(q, QStringLiteral("SELECT codigo, placa, tipo_carroceria, tipo_rodado FROM veiculos WHERE codigo = :pCod"),
                         {{QStringLiteral(":pCod"), cod}});
    if (!ok || !q.next()) return VeiculoNaoEncontrado(codigo);
    ExecuteSQL(QStringLiteral("UPDATE mdfe SET codigo_veiculo = :pCod, placa_veiculo = :pPlaca, tipo_carroceria_veiculo = :pCarroceria, "
                              "tipo_rodado_veiculo = :pRodado WHERE numero = :pNum"),
               {{QStringLiteral(":pCod"), cod},
                {QStringLiteral(":pPlaca"), q.value(1)},
                {QStringLiteral(":pCarroceria"), q.value(2)},
                {QStringLiteral(":pRodado"), q.value(3)},
                {QStringLiteral(":pNum"), Numero()}},
               m_db);
    return QString();
}

// DISTINCT is needed because cidades repeats its state on the rows of that state's cities. The
// pair is abbreviation first and code second, the reverse of the order in the SELECT.
std::vector<std::pair<QString, int>> EntradaMDFe::Estados() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT DISTINCT codigo_estado, sigla_estado FROM cidades WHERE codigo_estado IS NOT NULL "
                                       "ORDER BY sigla_estado"));
    std::vector<std::pair<QString, int>> r;
    while (q.next()) r.emplace_back(q.value(1).toString(), q.value(0).toInt());
    return r;
}

std::vector<std::pair<int, QString>> EntradaMDFe::Cidades(const QString& uf) const { return MunicipiosDoEstado(m_db, uf); }

// One query computes every condition as a boolean where true means missing, then the list for this
// kind of issuer picks which of them count and in which order. Returns the first problem, or
// nothing when the manifest may go on. A plate holding just the mask's hyphen counts as blank.
std::optional<ValidacaoEntrada> EntradaMDFe::Validar() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(
        q,
        QStringLiteral(
            "SELECT COALESCE(m.codigo_estado_inicio, 0) = 0, COALESCE(m.codigo_estado_fim, 0) = 0, "
            "NOT EXISTS (SELECT 1 FROM mdfe_carregamento c WHERE c.numero = m.numero), "
            "NOT EXISTS (SELECT 1 FROM mdfe_documentos d WHERE d.numero = m.numero), "
            "COALESCE(trim(m.tipo_rodado_veiculo), '') = '', COALESCE(trim(m.tipo_carroceria_veiculo), '') = '', "
            "COALESCE(m.uf_licenciamento_veiculo, 0) = 0, COALESCE(trim(replace(m.placa_veiculo, '-', '')), '') = '', "
            "m.capacidadem3 IS NULL, NOT EXISTS (SELECT 1 FROM mdfe_condutores d WHERE d.numero = m.numero), "
            "COALESCE(trim(m.un_medida), '') = '', NOT EXISTS (SELECT 1 FROM mdfe_contratantes d WHERE d.numero = m.numero), "
            "COALESCE(m.veiculo_tracao_proprio, false) AND COALESCE(trim(m.cpfcnpj_proprietario), '') = '', "
            "COALESCE(m.veiculo_tracao_proprio, false) AND COALESCE(trim(m.rntrc_proprietario), '') = '', "
            "COALESCE(m.veiculo_tracao_proprio, false) AND COALESCE(trim(m.nome_proprietario), '') = '', "
            "COALESCE(m.veiculo_tracao_proprio, false) AND COALESCE(trim(m.uf_proprietario), '') = '' "
            "FROM mdfe m WHERE m.numero = :pNum"),
        {{QStringLiteral(":pNum"), Numero()}});
    // The query yields no row only when the manifest itself does not exist, so this is reported as
    // a problem of the number.
    if (!q.next()) return ValidacaoEntrada{"numero", "Geral", QStringLiteral("MDF-e %1 não encontrado.").arg(Numero())};
    // Matched to the SELECT by position: name i labels result column i. A condition added to the
    // query needs its name at the same place here, otherwise failures are reported under the wrong
    // field.
    const char* campos[] = {"codigo_estado_inicio",  "codigo_estado_fim",       "cidade_carregamento",      "chave_documento",
                            "tipo_rodado_veiculo",   "tipo_carroceria_veiculo", "uf_licenciamento_veiculo", "placa_veiculo",
                            "capacidadem3",          "codigo_condutor",         "un_medida",                "contratante_tipo_pessoa",
                            "prop_cpfcnpj",          "prop_rntrc",              "prop_nome",                "prop_uf"};
    std::map<QString, bool> falha;
    for (int i = 0; i < int(std::size(campos)); ++i) falha[QLatin1String(campos[i])] = q.value(i).toBool();
    // Takes the first entry that failed. With a blank plate and no driver as the sole gaps, a
    // carrier is told about the driver and another issuer about the plate. Conditions that the
    // chosen list does not mention are ignored.
    for (const ValidacaoEntrada& v : ValidacoesMDFe(m_transportadora))
        if (falha[QLatin1String(v.campo)]) return v;
    // Reached once the fields are filled in, so the check of the identifiers does not hide a
    // simpler message about a missing one. Its result is returned as it comes.
    if (const auto d = LerDadosMDFe(m_db, Numero())) return IdentificadorInvalidoMDFe(*d);
    return std::nullopt;
}

}  // namespace transportdesk
