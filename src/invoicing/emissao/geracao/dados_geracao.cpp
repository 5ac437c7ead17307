#include "invoicing/emissao/geracao/dados_geracao.h"

#include "invoicing/nfe/situacao_nota.h"

#include "platform/pg/pgdireto.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace nfegeracao {

using namespace Qt::Literals::StringLiterals;

const std::vector<ColunasTabelaGeracao>& TabelasGeracao()
{
    // Each table as "table: the columns read | the columns left out", in the table's order. The read
    // are every name this folder's code writes that is a column of the table, so that a path of the
    // fill no test takes keeps its columns too; `ColunasGeracao.AsListasSaoAsDoCodigoEDaTabela` holds
    // the lists to the code and to the table's definition. A note's read is mostly the server
    // writing out its rows: it sends no column the fill does not name.
    static const std::vector<ColunasTabelaGeracao> tabelas = [] {
        const QString textos[] = {
            u"nota1: numero emissao natureza tipo_se frete base_icms base_ipi valor_icms valor_ipi valor_frete "
              u"valor_seguro valor_despesas valor_nota desconto inf_adicionais inf_adicionaisfisco "
              u"despesa_financeira embalagem base_subs tipo dinheiro cheque_bom cheque_pre cartao ticket outros "
              u"troco chave_nfe status local_entrega endereco_entrega numero_entrega complemento_entrega "
              u"bairro_entrega codigo_cidade_entrega cidade_entrega estado_entrega placa_transportadora "
              u"justificacontingencia hora_saida data_saida arquivo_gerado finalidade consumidor presencial "
              u"uf_embarque local_embarque modelo hora_emissao | codigo_cliente nome_cliente codigo_fornecedor "
              u"nome_fornecedor codigo_transportadora nome_transportadora valor_produtos cancela c_f base_iss "
              u"valor_iss icms_subs descarga2 desconto2 frete2 outros2 complemento2 subtotal1 subtotal2 "
              u"data_lancamento descricao receber nome_arquivo recibo_nfe protocolo_nfe protocolo_cancelamento_nfe "
              u"transporta_placa transporta_estado transporta_rntc inutilizado protocolo_inutilizado cstat "
              u"arquivo_transmitido arquivo_cancelado valor_servicos loja uf_embarque_saida serie modo_transmissao "
              u"estoque_baixado "_s,
            u"nota2: pk numero codigo_produto nome_produto qtd valor_un valor_total ipi icms reducao icms_subst "
              u"porc_subst un cfop codigo_importado ncm cst_icms cst_pis cst_cofins cst_ipi pis cofins p_credsn "
              u"reducao_issqn valor_icms valor_pis valor_subs valor_cofins valor_ipi base_icms base_pis base_cofins "
              u"base_ipi base_subs p_s issqn cst_issqn codigo_servico numero_pedido numero_item_pedido "
              u"ipi_qtd_un_padrao ipi_valor_un ipi_tipo_calculo pdif vdif mva_ajustado cest cenq_ipi desconto "
              u"perc_aliq_int_uf_dest perc_aliq_uf_envolvidas perc_partilha_uf_dest perc_fundo_pobreza "
              u"valor_base_uf_dest valor_fundo_pobreza total_icms_recolhido_dest valor_partilha_uf_remetente "
              u"armas_permitido_restrito arma_numero_serial arma_cano arma_descricao porcentagem_devolucao_ipi "
              u"valor_devolucao_ipi base_icms_retido_anterior aliquota_suportada_consumidor_final "
              u"valor_icms_retido_anterior numero_vendas1 | custo_un codigo_cfop vcredicmssn reducao_pis "
              u"reducao_cofins reducao_ipi base_issqn valor_issqn loja perc_base_uf_dest perc_difal_partilhado "
              u"perc_partilha_uf_remetente valor_aliq_int_uf_dest valor_aliq_uf_envolvidas valor_difal_partilhado "
              u"valor_partilha_uf_dest motivo_devolucao_ipi pk_vendas2 peso "_s,
            u"clientes: nome telefone endereco numero bairro codigo_cidade nome_cidade nome_estado complemento cep "
              u"cpf rg data ie cnpj pessoa codigo_pais nome_pais contribuinte_icms email | codigo nascimento "
              u"codigo_estado tempo_residencia filiacao1 filiacao2 aluguel nome_empresa telefone_empresa "
              u"tempo_empresa endereco_empresa cargo salario nome_empresa_ant telefone_empresa_ant tempo_empresa_ant "
              u"nome_conjuge nascimento_conjuge nome_empresa_conj telefone_empresa_conj tempo_empresa_conj "
              u"endereco_empresa_conj cargo_conj salario_conj referencia_pessoal1 referencia_pessoal2 "
              u"referencia_pessoal3 referencia_pessoal4 referencia_comercial1 referencia_comercial2 "
              u"referencia_comercial3 referencia_comercial4 obs1 obs2 obs3 obs4 avalista limite situacao informacao "
              u"gerente auto ultima_compra codigo_vendedor nome_vendedor ultimo_pagto nome_dependente1 "
              u"nascimento_dependente1 sexo_dependente1 nome_dependente2 nascimento_dependente2 sexo_dependente2 "
              u"nome_dependente3 nascimento_dependente3 sexo_dependente3 nome_dependente4 nascimento_dependente4 "
              u"sexo_dependente4 avalista1 autoriza1 autoriza2 obs sexo receber ip credito spc renova_contrato "
              u"aceitar_cheque parcelamento_padrao celular inscricao_municipal cnae_fiscal fantasia imagem "
              u"credito_compra data_cadastro apelido tipo_endereco pontos estado_civil obs2_clientes codigo_grupo "
              u"permitir_venda_prazo vincula_vendedor codigo_cobrador nome_cobrador codigo_vincula_parceiro ativo "
              u"apolice_seguro "_s,
            u"transportadoras: nome endereco bairro cidade estado cep pessoa cnpj rg cpf inscricao telefone email "
              u"| codigo fax celular placa contato "_s,
            u"nota_volumes: numero quantidade especie marca numeracao peso_liq peso_bruto | codigo loja "_s,
            u"nota3: pk numero vencimento valor | receber valor_escrito loja "_s,
            u"nota4: pk numero ecf coo modelo | loja "_s,
        };
        std::vector<ColunasTabelaGeracao> t;
        for (const QString& texto : textos) {
            const qsizetype doisPontos = texto.indexOf(u':'), barra = texto.indexOf(u'|');
            ColunasTabelaGeracao c;
            c.tabela = texto.left(doisPontos);
            c.lidas = texto.mid(doisPontos + 1, barra - doisPontos - 1).split(u' ', Qt::SkipEmptyParts);
            for (const QString& d : texto.mid(barra + 1).split(u' ', Qt::SkipEmptyParts))
                c.deixadas.insert(d);
            t.push_back(std::move(c));
        }
        return t;
    }();
    return tabelas;
}

ColunaNaoLidaNFe::ColunaNaoLidaNFe(const QString& tabela, const QString& coluna)
    : std::logic_error(u"A geração da NF-e pediu a coluna %1 de %2, que a leitura da nota não traz: acrescente-a às colunas lidas de %2"_s
                           .arg(coluna, tabela)
                           .toStdString())
{
}

namespace {

const ColunasTabelaGeracao* tabelaGeracao(const QString& nome)
{
    for (const ColunasTabelaGeracao& t : TabelasGeracao())
        if (t.tabela == nome)
            return &t;
    throw std::logic_error("tabela sem colunas lidas: " + nome.toStdString());
}

// The columns the read asks of a table, each under the alias's prefix.
QString selecaoGeracao(const QString& tabela, const QString& prefixo)
{
    QStringList s;
    for (const QString& c : tabelaGeracao(tabela)->lidas)
        s << prefixo + c;
    return s.join(u", "_s);
}

// The column index of a result with these columns: the same statements come back note after note,
// so their index (and the positions the fill's look-ups remember in it) is built once per thread.
RegistroNFe::Colunas indiceColunasGeracao(const std::vector<QString>& nomes, const ColunasTabelaGeracao* tabela = nullptr,
                                          const std::shared_ptr<const std::vector<QString>>& partilhadas = {})
{
    struct Conhecido {
        std::vector<QString> nomes;
        const ColunasTabelaGeracao* tabela;
        RegistroNFe::Colunas indice;
        std::shared_ptr<const std::vector<QString>> partilhadas;  // the result's own list, when it shares one
    };
    thread_local std::vector<Conhecido> conhecidos;
    if (partilhadas)
        for (const Conhecido& c : conhecidos)
            if (c.tabela == tabela && c.partilhadas == partilhadas)
                return c.indice;
    for (Conhecido& c : conhecidos)
        if (c.tabela == tabela && c.nomes == nomes) {
            if (partilhadas)
                c.partilhadas = partilhadas;
            return c.indice;
        }
    QHash<QString, int> colunas;
    for (size_t i = 0; i < nomes.size(); ++i)
        colunas.insert(nomes[i].toLower(), int(i));
    RegistroNFe::Colunas novo = std::make_shared<const ColunasNFe>(std::move(colunas), tabela);
    if (conhecidos.size() >= 32)
        conhecidos.erase(conhecidos.begin());
    conhecidos.push_back({nomes, tabela, novo, partilhadas});
    return novo;
}

std::vector<RegistroNFe> registrosGeracao(pgdireto::Resultado r)
{
    const RegistroNFe::Colunas comum = indiceColunasGeracao(r.colunas);
    std::vector<RegistroNFe> linhas;
    linhas.reserve(r.linhas.size());
    for (auto& l : r.linhas)
        linhas.emplace_back(comum, std::move(l));
    return linhas;
}

// The rows of a result kept as the server sent it, each value read only when asked for.
std::vector<RegistroNFe> registrosBrutosGeracao(const pgdireto::ResultadoBruto& r, const ColunasTabelaGeracao* tabela)
{
    const RegistroNFe::Colunas comum = indiceColunasGeracao(r->Colunas(), tabela, r->ColunasPartilhadas());
    std::vector<RegistroNFe> linhas;
    linhas.reserve(size_t(r->Linhas()));
    for (int i = 0; i < r->Linhas(); ++i)
        linhas.emplace_back(comum, r, i);
    return linhas;
}

std::vector<RegistroNFe> linhasGeracao(QSqlDatabase db, const QString& sql, const pgdireto::ParametrosNomeados& p, int& comandos)
{
    // prepared for the connection's life: a wide statement's planning costs more than its run, and a
    // desk generates note after note
    ++comandos;
    return registrosGeracao(pgdireto::ExecutaNomeadoPreparado(db, sql, p));
}

RegistroNFe primeiraGeracao(std::vector<RegistroNFe> linhas) { return linhas.empty() ? RegistroNFe() : std::move(linhas.front()); }

// The part of a joined row whose columns carry the prefix, under their own names; no row when the
// marker column is false. The positions and the index of each part are found once per result.
struct ParteGeracao {
    RegistroNFe::Colunas indice;  // the part's names at their positions in the joined row
    int marcador = -1;
};

RegistroNFe parteGeracao(const RegistroNFe& linha, const std::vector<QString>& colunas, const QString& prefixo, const QString& marcador,
                         ParteGeracao& parte)
{
    if (!parte.indice) {
        QHash<QString, int> i;
        for (size_t k = 0; k < colunas.size(); ++k) {
            const int p = linha.Posicao(prefixo + colunas[k]);
            if (p >= 0)
                i.insert(colunas[k], p);
        }
        parte.marcador = linha.Posicao(prefixo + marcador);
        parte.indice = std::make_shared<const ColunasNFe>(std::move(i));
    }
    if (!linha.LogicoNa(parte.marcador))
        return RegistroNFe();
    return linha.ComColunas(parte.indice);
}

const std::vector<QString>& colunasProdutoGeracao()
{
    static const std::vector<QString> c = {QStringLiteral("codigo_ean"),      QStringLiteral("infadicionais"),
                                           QStringLiteral("produto_especifico"), QStringLiteral("codigo_anp"),
                                           QStringLiteral("desc_anp"),        QStringLiteral("controlar_lote"),
                                           QStringLiteral("classifica_origem")};
    return c;
}
const std::vector<QString>& colunasNcmGeracao()
{
    static const std::vector<QString> c = {QStringLiteral("aliq_imp"), QStringLiteral("aliq_nac"), QStringLiteral("paliq_est"),
                                           QStringLiteral("paliq_mun")};
    return c;
}
const std::vector<QString>& colunasImportacaoGeracao()
{
    static const std::vector<QString> c = {QStringLiteral("numero_di_dsi_da"),
                                           QStringLiteral("data"),
                                           QStringLiteral("data_desembaraco_aduaneiro"),
                                           QStringLiteral("nome_cidade_desembaraco_aduaneiro"),
                                           QStringLiteral("uf_desembaraco_aduaneiro"),
                                           QStringLiteral("codigo_exportador"),
                                           QStringLiteral("tp_via_transp"),
                                           QStringLiteral("vafrmm"),
                                           QStringLiteral("tp_intermedio"),
                                           QStringLiteral("cnpj_adquirente"),
                                           QStringLiteral("uf_adquirente"),
                                           QStringLiteral("codigo_fabricante")};
    return c;
}

// The NCM row's columns the items take (its key marks the row's presence): the look-up sorts no
// wider row than that.
QString colunasNcmSelecionadas()
{
    QString s;
    for (const QString& c : colunasNcmGeracao())
        s += QStringLiteral(", ncm.") + c;
    return s;
}

QString selecaoParteGeracao(const QString& alias, const std::vector<QString>& colunas, const QString& prefixo)
{
    QString s;
    for (const QString& c : colunas)
        s += QStringLiteral(", %1.%2 AS %3%2").arg(alias, c, prefixo);
    return s;
}

}  // namespace

ColunasNFe::ColunasNFe(QHash<QString, int> nomes, const ColunasTabelaGeracao* tabela) : m_nomes(std::move(nomes)), m_tabela(tabela)
{
    static std::atomic<quint64> proximo{0};
    m_id = ++proximo;
}

int ColunasNFe::Buscar(const QString& coluna) const
{
    const auto it = m_nomes.constFind(coluna);
    if (it != m_nomes.cend())
        return *it;
    if (m_tabela && m_tabela->deixadas.contains(coluna))
        throw ColunaNaoLidaNFe(m_tabela->tabela, coluna);
    return -1;
}

int ColunasNFe::Posicao(const QString& coluna) const
{
    const auto buscar = [&] { return Buscar(coluna); };
    // only a text without a header of its own is a literal's: its address and size are its content
    // for the program's life (a text the program builds may reuse a freed address for other letters)
    if (coluna.data_ptr().isMutable() || coluna.isEmpty())
        return buscar();
    struct Lembrada {
        quint64 id = 0;
        const QChar* dados = nullptr;
        qsizetype tamanho = 0;
        int posicao = -1;
    };
    thread_local std::array<Lembrada, 512> lembradas{};
    const quintptr endereco = reinterpret_cast<quintptr>(coluna.constData());
    Lembrada& l = lembradas[((endereco >> 1) ^ (endereco >> 10) ^ m_id * 0x9E3779B1u) & (lembradas.size() - 1)];
    if (l.id != m_id || l.dados != coluna.constData() || l.tamanho != coluna.size())
        l = {m_id, coluna.constData(), coluna.size(), buscar()};
    return l.posicao;
}

RegistroNFe::RegistroNFe(Colunas colunas, std::vector<std::optional<QString>> valores)
    : m_colunas(std::move(colunas)), m_valores(std::move(valores)), m_tamanho(int(m_valores.size())), m_existe(true)
{
}

RegistroNFe::RegistroNFe(Colunas colunas, std::shared_ptr<const pgdireto::Bruto> bruto, int linha)
    : m_colunas(std::move(colunas)), m_bruto(std::move(bruto)), m_linha(linha), m_tamanho(int(m_bruto->Colunas().size())),
      m_existe(true)
{
}

RegistroNFe RegistroNFe::ComColunas(Colunas colunas) const
{
    RegistroNFe r = *this;
    r.m_colunas = std::move(colunas);
    return r;
}

int RegistroNFe::Posicao(const QString& coluna) const
{
    if (!m_colunas)
        return -1;
    const int p = m_colunas->Posicao(coluna);
    return p < 0 || p >= m_tamanho ? -1 : p;
}

bool RegistroNFe::NuloNa(int posicao) const
{
    if (posicao < 0 || posicao >= m_tamanho)
        return true;
    return m_bruto ? m_bruto->Nulo(m_linha, posicao) : !m_valores[size_t(posicao)].has_value();
}

QString RegistroNFe::TextoNa(int posicao) const
{
    if (posicao < 0 || posicao >= m_tamanho)
        return QString();
    if (!m_bruto) {
        const std::optional<QString>& v = m_valores[size_t(posicao)];
        return v ? *v : QString();
    }
    QByteArrayView bytes;
    return m_bruto->Valor(m_linha, posicao, bytes) ? QString::fromUtf8(bytes) : QString();
}

QStringView RegistroNFe::VistaNa(int posicao, QVarLengthArray<char16_t, 64>& largo, QString& convertido) const
{
    if (posicao < 0 || posicao >= m_tamanho)
        return QStringView();
    if (!m_bruto) {
        const std::optional<QString>& v = m_valores[size_t(posicao)];
        return v ? QStringView(*v) : QStringView();
    }
    QByteArrayView bytes;
    if (!m_bruto->Valor(m_linha, posicao, bytes))
        return QStringView();
    largo.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            convertido = QString::fromUtf8(bytes);
            return QStringView(convertido);
        }
        largo[i] = char16_t(b);
    }
    return QStringView(largo.constData(), largo.size());
}

bool RegistroNFe::Nulo(const QString& coluna) const { return NuloNa(Posicao(coluna)); }

QString RegistroNFe::Texto(const QString& coluna) const { return TextoNa(Posicao(coluna)); }

Currency RegistroNFe::Moeda(const QString& coluna) const
{
    QVarLengthArray<char16_t, 64> largo;
    QString convertido;
    bool ok = false;
    const Currency c = Currency::fromString(VistaNa(Posicao(coluna), largo, convertido).trimmed(), &ok);
    return ok ? c : Currency();
}

Decimal RegistroNFe::Numero(const QString& coluna) const
{
    QVarLengthArray<char16_t, 64> largo;
    QString convertido;
    bool ok = false;
    const Decimal d = Decimal::fromString(VistaNa(Posicao(coluna), largo, convertido).trimmed(), &ok);
    return ok ? d : Decimal();
}

qint64 RegistroNFe::Inteiro(const QString& coluna) const
{
    QVarLengthArray<char16_t, 64> largo;
    QString convertido;
    const QStringView t = VistaNa(Posicao(coluna), largo, convertido).trimmed();
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    return (ponto >= 0 ? t.left(ponto) : t).toLongLong();
}

bool RegistroNFe::LogicoNa(int posicao) const
{
    QVarLengthArray<char16_t, 64> largo;
    QString convertido;
    const QStringView t = VistaNa(posicao, largo, convertido).trimmed();
    // the words in lower case (only plain ASCII letters lower into them), without a string of their own
    const auto e = [&t](QLatin1StringView palavra) {
        if (t.size() != palavra.size())
            return false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            char16_t c = t[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + (u'a' - u'A'));
            if (c != char16_t(palavra[i].unicode()))
                return false;
        }
        return true;
    };
    return e(QLatin1StringView("t")) || e(QLatin1StringView("true")) || e(QLatin1StringView("s")) || e(QLatin1StringView("1"));
}

bool RegistroNFe::Logico(const QString& coluna) const { return LogicoNa(Posicao(coluna)); }

QDate RegistroNFe::Data(const QString& coluna) const { return QDate::fromString(Aparado(coluna).left(10), Qt::ISODate); }

QTime RegistroNFe::Hora(const QString& coluna) const { return QTime::fromString(Aparado(coluna).left(8), Qt::ISODate); }

namespace {

QString sqlParametrosGeracao()
{
    // the store's row of the station; a station that keeps one row for every store has it under another store
    return QStringLiteral("SELECT p.*, (SELECT pp.controla_arma FROM parametros_produtos pp WHERE pp.estacao = p.estacao) AS controla_arma "
                          "FROM parametros_nota p WHERE p.estacao = :pEstacao ORDER BY (p.loja = :pLoja) DESC, p.loja LIMIT 1");
}

// The version of the rows the parameters come from: any change of either row (or another row taking
// its place) gives another text.
QString versaoParametrosGeracao()
{
    return QStringLiteral("p.xmin::text || '/' || p.ctid::text || '/' || COALESCE((SELECT pp.xmin::text || '/' || pp.ctid::text "
                          "FROM parametros_produtos pp WHERE pp.estacao = p.estacao), '')");
}

const QString& colunaVersaoParametros()
{
    static const QString c = QStringLiteral("qvr_versao_parametros");
    return c;
}

// The parameters with their version, for a generator that keeps them.
QString sqlParametrosVersaoGeracao()
{
    return QStringLiteral("SELECT p.*, (SELECT pp.controla_arma FROM parametros_produtos pp WHERE pp.estacao = p.estacao) AS controla_arma, ")
        + versaoParametrosGeracao() + QStringLiteral(" AS ") + colunaVersaoParametros()
        + QStringLiteral(" FROM parametros_nota p WHERE p.estacao = :pEstacao ORDER BY (p.loja = :pLoja) DESC, p.loja LIMIT 1");
}

// The version alone: a few bytes instead of the station's wide row.
QString sqlSoVersaoParametrosGeracao()
{
    return QStringLiteral("SELECT ") + versaoParametrosGeracao() + QStringLiteral(" AS ") + colunaVersaoParametros()
        + QStringLiteral(" FROM parametros_nota p WHERE p.estacao = :pEstacao ORDER BY (p.loja = :pLoja) DESC, p.loja LIMIT 1");
}

// The items' statement, with the sale balance's look-ups or without them (a station that does not
// control the sale balance never reads them: their two subqueries were a tenth of the server's time
// of a small note, planned into every execution whether or not an item named a sale item).
QString textoItensGeracao(bool comSaldo)
{
    QString texto = u"SELECT "_s + selecaoGeracao(u"nota2"_s, u"i."_s) + QStringLiteral(", p.codigo IS NOT NULL AS prod_existe") + selecaoParteGeracao(QStringLiteral("p"), colunasProdutoGeracao(), QStringLiteral("prod_"))
        + QStringLiteral(", m.pk IS NOT NULL AS ncm_existe") + selecaoParteGeracao(QStringLiteral("m"), colunasNcmGeracao(), QStringLiteral("ncm_"));
    if (comSaldo)
        texto += QStringLiteral(
                     // the sale item's quantity and what authorised notes invoiced of it, both asked only of
                     // an item that names one (the server otherwise runs the look-up for every item)
                     ", CASE WHEN i.numero_vendas1 IS NOT NULL AND i.pk_vendas2 IS NOT NULL THEN "
                     "(SELECT v2.qtd FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero AND v1.lancado = 'S' "
                     "   WHERE v2.pk = i.pk_vendas2 AND v2.numero = i.numero_vendas1) END AS saldo_qtd_venda"
                     ", CASE WHEN i.numero_vendas1 IS NOT NULL AND i.pk_vendas2 IS NOT NULL THEN ")
            + nfedesk::SqlQtdFaturadaNFe(QStringLiteral("i.numero_vendas1"), QStringLiteral("i.pk_vendas2")) + QStringLiteral(" END AS saldo_qtd_nfe");
    texto += QStringLiteral(
                 " FROM nota2 i "
                 "LEFT JOIN produtos p ON p.codigo = i.codigo_produto AND p.ativo = true "
                 "LEFT JOIN LATERAL (SELECT ncm.pk")
        + colunasNcmSelecionadas()
        + QStringLiteral(" FROM ncm WHERE ncm.ncm = i.ncm ORDER BY ncm.pk LIMIT 1) m ON true "
              // the key as one-row subqueries: every note is then planned alike, and the connection keeps
              // one plan after its first runs instead of planning this wide statement again at each
              // note (the planner's custom plans knew a small note's few rows and looked cheaper; their
              // planning cost more than the run); no order asked of the server (the items are put in
              // their key's order here), so that neither does the key's order tempt that plan into
              // walking every item of the store nor is each execution's start and run a sort of the wide rows
              "WHERE i.numero = (SELECT CAST(:pNumero AS integer)) AND i.loja = (SELECT CAST(:pLoja AS integer)) "
              "AND i.codigo_produto IS NOT NULL");
    return texto;
}

const QString& sqlItensGeracao(bool comSaldo)
{
    static const QString com = textoItensGeracao(true), sem = textoItensGeracao(false);
    return comSaldo ? com : sem;
}

// The note's import declarations, at most one a product (the table's key): found for each item by
// its product here, which the items' statement joined at the cost of a hash over the table at
// every execution.
QString sqlImportacoesGeracao()
{
    QString s = QStringLiteral("SELECT codigo_produto");
    for (const QString& c : colunasImportacaoGeracao())
        s += QStringLiteral(", ") + c;
    return s + QStringLiteral(" FROM nota_importacao WHERE numero = :pNumero AND loja = :pLoja");
}

const QString& colunaSaldoGeracao()
{
    static const QString c = QStringLiteral("controlar_saldo_venda");
    return c;
}

}  // namespace

RegistroNFe LerParametrosGeracao(QSqlDatabase db, int estacao, int loja)
{
    int comandos = 0;
    return primeiraGeracao(linhasGeracao(db, sqlParametrosGeracao(), {{QStringLiteral(":pEstacao"), estacao}, {QStringLiteral(":pLoja"), loja}},
                                         comandos));
}

RegistroNFe LerClienteGeracao(QSqlDatabase db, int loja, int numero)
{
    int comandos = 0;
    return primeiraGeracao(linhasGeracao(db,
                                         QStringLiteral("SELECT c.* FROM nota1 n JOIN clientes c ON c.codigo = n.codigo_cliente "
                                                        "WHERE n.numero = :pNumero AND n.loja = :pLoja"),
                                         {{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pLoja"), loja}}, comandos));
}

DadosGeracaoNFe LerDadosGeracao(QSqlDatabase db, int estacao, int loja, int numero, ParametrosGuardadosNFe* guardados,
                                std::function<void()> enquantoLe)
{
    DadosGeracaoNFe d;
    d.loja = loja;
    d.numero = numero;
    // Every statement is sent in one trip (one snapshot, as one transaction): the customer and the
    // carrier through the note's row, the children by the note's key. A small note's read was its
    // round trips, one per statement.
    const pgdireto::ParametrosNomeados chave{{QStringLiteral(":pNumero"), numero}, {QStringLiteral(":pLoja"), loja}};
    const std::vector<pgdireto::Valor> valoresChave = pgdireto::ParaPosicionais(QString(), chave).second;  // most statements' values
    pgdireto::Lote primeira(db);
    // its answers are waited for on the processor: the fill and the signature follow at once on the
    // same thread (woken from a sleep of the server's 0.2 ms, it signed and validated a small note
    // 0.03 to 0.05 ms slower than the same work done right after)
    primeira.EsperarAtivamente(std::chrono::milliseconds(2));
    if (enquantoLe)
        primeira.EnquantoEspera(std::move(enquantoLe));
    const auto pedirEm = [&](pgdireto::Lote& lote, const QString& sql, const pgdireto::ParametrosNomeados& p, std::vector<RegistroNFe>& destino,
                             const ColunasTabelaGeracao* tabela = nullptr) {
        // the texts are the program's own and few: each is made positional once per thread
        thread_local QHash<QString, QString> posicionais;
        auto it = posicionais.constFind(sql);
        if (it == posicionais.cend())
            it = posicionais.insert(sql, pgdireto::ParaPosicionais(sql, p).first);
        const QString& posicional = *it;
        std::vector<pgdireto::Valor> valores = &p == &chave ? valoresChave : pgdireto::ParaPosicionais(QString(), p).second;
        // prepared for the connection's life: a wide statement's planning costs more than its run,
        // and a desk generates note after note
        lote.AdicionarPreparadoBruto(posicional, std::move(valores),
                                     [&destino, tabela](const pgdireto::ResultadoBruto& r) { destino = registrosBrutosGeracao(r, tabela); });
        ++d.comandos;
    };
    const auto pedir = [&](const QString& sql, const pgdireto::ParametrosNomeados& p, std::vector<RegistroNFe>& destino,
                           const ColunasTabelaGeracao* tabela = nullptr) { pedirEm(primeira, sql, p, destino, tabela); };
    std::vector<RegistroNFe> parametros, nota, cliente, transportadora, linhasItens, importacoes, referenciadas;
    // a generator that kept the parameters asks their version with the note's row, in the same
    // statement (null when the station has no parameters row); the wide row is read again whenever
    // it differs, so a change made meanwhile is met at the latest by the next note
    const pgdireto::ParametrosNomeados chaveParametros{{QStringLiteral(":pEstacao"), estacao}, {QStringLiteral(":pLoja"), loja}};
    const bool temGuardados = guardados && guardados->linha.Existe() && guardados->estacao == estacao && guardados->loja == loja;
    if (!temGuardados)
        pedir(guardados ? sqlParametrosVersaoGeracao() : sqlParametrosGeracao(), chaveParametros, parametros);
    // each wide row with the columns the fill names (TabelasGeracao), never the whole row
    thread_local const QString sqlNota = u"SELECT "_s + selecaoGeracao(u"nota1"_s, QString()) + u" FROM nota1 WHERE numero = :pNumero AND loja = :pLoja"_s;
    thread_local const QString sqlCliente = u"SELECT "_s + selecaoGeracao(u"clientes"_s, u"c."_s)
        + u" FROM clientes c WHERE c.codigo = (SELECT COALESCE(n.codigo_cliente, 0) FROM nota1 n WHERE n.numero = :pNumero AND n.loja = :pLoja)"_s;
    thread_local const QString sqlTransportadora = u"SELECT "_s + selecaoGeracao(u"transportadoras"_s, u"t."_s)
        + u" FROM transportadoras t WHERE t.codigo = (SELECT n.codigo_transportadora FROM nota1 n "
          u"WHERE n.numero = :pNumero AND n.loja = :pLoja AND n.codigo_transportadora > 0)"_s;
    thread_local const QString sqlVolumes = u"SELECT "_s + selecaoGeracao(u"nota_volumes"_s, QString())
        + u" FROM nota_volumes WHERE numero = :pNumero AND loja = :pLoja ORDER BY codigo"_s;
    thread_local const QString sqlParcelas = u"SELECT "_s + selecaoGeracao(u"nota3"_s, QString())
        + u" FROM nota3 WHERE numero = :pNumero AND loja = :pLoja ORDER BY vencimento, pk"_s;
    thread_local const QString sqlCupons =
        u"SELECT "_s + selecaoGeracao(u"nota4"_s, QString()) + u" FROM nota4 WHERE numero = :pNumero AND loja = :pLoja ORDER BY pk"_s;
    thread_local const QString sqlNotaVersao = u"SELECT "_s + selecaoGeracao(u"nota1"_s, QString()) + u", (SELECT "_s
        + versaoParametrosGeracao() + u" FROM parametros_nota p WHERE p.estacao = :pEstacao ORDER BY (p.loja = :pLoja) DESC, p.loja LIMIT 1) AS "_s
        + colunaVersaoParametros() + u" FROM nota1 WHERE numero = :pNumero AND loja = :pLoja"_s;
    if (temGuardados)
        pedir(sqlNotaVersao, {{u":pEstacao"_s, estacao}, {u":pNumero"_s, numero}, {u":pLoja"_s, loja}}, nota, tabelaGeracao(u"nota1"_s));
    else
        pedir(sqlNota, chave, nota, tabelaGeracao(u"nota1"_s));
    // a note without a customer looks up the customer of code 0, as it always did
    // the customer's and the carrier's codes as one-value subqueries of the note's key: the server
    // then starts no join over the note's wide row
    pedir(sqlCliente, chave, cliente, tabelaGeracao(u"clientes"_s));
    pedir(sqlTransportadora, chave, transportadora, tabelaGeracao(u"transportadoras"_s));
    // the sale balance's look-ups only for a station whose kept parameters control it (or that has
    // none kept yet)
    const bool itensComSaldo = !temGuardados || guardados->linha.Logico(colunaSaldoGeracao());
    pedir(sqlItensGeracao(itensComSaldo), chave, linhasItens, tabelaGeracao(u"nota2"_s));
    thread_local const QString sqlImportacoes = sqlImportacoesGeracao();
    pedir(sqlImportacoes, chave, importacoes);
    pedir(sqlVolumes, chave, d.volumes, tabelaGeracao(u"nota_volumes"_s));
    pedir(sqlParcelas, chave, d.parcelas, tabelaGeracao(u"nota3"_s));
    pedir(sqlCupons, chave, d.cupons, tabelaGeracao(u"nota4"_s));
    pedir(QStringLiteral("SELECT nfe_referenciada FROM nota_referenciadas WHERE numero = :pNumero AND loja = :pLoja ORDER BY codigo"), chave,
          referenciadas);
    primeira.Enviar();
    if (temGuardados) {
        std::vector<RegistroNFe> versao;
        if (nota.empty())
            // no note to bring it: the version alone
            versao = linhasGeracao(db, sqlSoVersaoParametrosGeracao(), chaveParametros, d.comandos);
        else if (!nota.front().Nulo(colunaVersaoParametros()))
            versao.push_back(nota.front());
        const QString atual = versao.empty() ? QString() : versao.front().Texto(colunaVersaoParametros());
        if (!versao.empty() && atual == guardados->versao) {
            parametros.push_back(guardados->linha);
        } else if (!versao.empty()) {
            // changed since the last note: the row again (the notes' rows are already read)
            auto [posicional, valores] = pgdireto::ParaPosicionais(sqlParametrosVersaoGeracao(), chaveParametros);
            parametros = registrosGeracao(pgdireto::ExecutaPreparado(db, posicional, valores));
            ++d.comandos;
        }
    }
    if (guardados) {
        *guardados = ParametrosGuardadosNFe();
        if (!parametros.empty()) {
            guardados->estacao = estacao;
            guardados->loja = loja;
            guardados->versao = parametros.front().Texto(colunaVersaoParametros());
            guardados->linha = parametros.front();
        }
    }
    d.parametros = primeiraGeracao(std::move(parametros));
    d.nota = primeiraGeracao(std::move(nota));
    if (!d.nota.Existe()) {
        d.volumes.clear();
        d.parcelas.clear();
        d.cupons.clear();
        return d;
    }
    if (!itensComSaldo && d.parametros.Logico(colunaSaldoGeracao())) {
        // the parameters changed since the last note and now control the balance: the items again, with it
        pgdireto::Lote itens(db);
        pedirEm(itens, sqlItensGeracao(true), chave, linhasItens, tabelaGeracao(u"nota2"_s));
        itens.Enviar();
    }
    d.cliente = primeiraGeracao(std::move(cliente));
    d.transportadora = primeiraGeracao(std::move(transportadora));
    // the items by their key
    std::vector<std::pair<qint64, size_t>> ordem;
    ordem.reserve(linhasItens.size());
    for (size_t k = 0; k < linhasItens.size(); ++k)
        ordem.emplace_back(linhasItens[k].Inteiro(QStringLiteral("pk")), k);
    std::sort(ordem.begin(), ordem.end());
    std::vector<std::pair<qint64, size_t>> porProduto;
    porProduto.reserve(importacoes.size());
    for (size_t k = 0; k < importacoes.size(); ++k)
        porProduto.emplace_back(importacoes[k].Inteiro(QStringLiteral("codigo_produto")), k);
    std::sort(porProduto.begin(), porProduto.end());
    ParteGeracao indiceProduto, indiceNcm;
    d.itens.reserve(linhasItens.size());
    for (const auto& [pk, k] : ordem) {
        RegistroNFe& linha = linhasItens[k];
        ItemGeracaoNFe it;
        it.produto = parteGeracao(linha, colunasProdutoGeracao(), QStringLiteral("prod_"), QStringLiteral("existe"), indiceProduto);
        it.ncm = parteGeracao(linha, colunasNcmGeracao(), QStringLiteral("ncm_"), QStringLiteral("existe"), indiceNcm);
        if (!porProduto.empty()) {
            const qint64 produto = linha.Inteiro(QStringLiteral("codigo_produto"));
            const auto achado = std::lower_bound(porProduto.begin(), porProduto.end(), std::make_pair(produto, size_t(0)));
            if (achado != porProduto.end() && achado->first == produto)
                it.importacao = importacoes[achado->second];
        }
        if (!linha.Nulo(QStringLiteral("saldo_qtd_venda")))
            it.qtdVenda = linha.Numero(QStringLiteral("saldo_qtd_venda"));
        it.qtdFaturada = linha.Numero(QStringLiteral("saldo_qtd_nfe"));
        it.item = std::move(linha);
        d.itens.push_back(std::move(it));
    }
    for (const RegistroNFe& r : referenciadas)
        if (!r.Aparado(QStringLiteral("nfe_referenciada")).isEmpty())
            d.referenciadas << r.Aparado(QStringLiteral("nfe_referenciada"));
    return d;
}

}  // namespace nfegeracao
