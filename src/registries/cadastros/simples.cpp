// The eleven simple registries and the catalogue of the declared registries.
#include "registries/cadastros/cadastros.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

namespace registries {

CampoDeclarado CampoCodigo(const QString& rotulo)
{
    CampoDeclarado c;
    c.coluna = QStringLiteral("codigo");
    c.rotulo = rotulo;
    c.editor = Editor::Rotulo;
    c.somenteLeitura = true;
    return c;
}

CampoDeclarado CampoTexto(const QString& coluna, const QString& rotulo, int limite)
{
    CampoDeclarado c;
    c.coluna = coluna;
    c.rotulo = rotulo;
    c.limite = limite;
    return c;
}

CampoDeclarado CampoNumero(const QString& coluna, const QString& rotulo, Editor editor)
{
    CampoDeclarado c;
    c.coluna = coluna;
    c.rotulo = rotulo;
    c.editor = editor;
    c.maiusculas = false;
    return c;
}

QString NomePorCodigo(const QString& sql, const QVariant& codigo, QSqlDatabase db)
{
    return funcoes::ValorSQL(sql, {{QStringLiteral(":nCod"), codigo}}, db).toString();
}

std::optional<qint64> CodigoDigitado(const QVariant& texto)
{
    bool ok = false;
    const qint64 v = texto.toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

VerificacaoCodigo Verificacao(const QString& colunaCodigo, const QString& colunaNome, const QString& sql,
                              const QString& textoVazio)
{
    VerificacaoCodigo v;
    v.colunaCodigo = colunaCodigo;
    v.colunaNome = colunaNome;
    v.sql = sql;
    v.textoVazio = textoVazio;
    return v;
}

bool VerificaCodigo(ControladorRegistro& c, const VerificacaoCodigo& v)
{
    auto nome = [&](const QString& texto) {
        if (c.Coluna(v.colunaNome)) c.SetValor(v.colunaNome, texto);
        else c.SetExtra(v.colunaNome, texto);
    };
    const QString texto = c.Texto(v.colunaCodigo).trimmed();
    if (texto.isEmpty() || (v.zeroEhVazio && texto == QLatin1String("0"))) {
        if (v.codigoQuandoVazio.isValid()) c.SetValor(v.colunaCodigo, v.codigoQuandoVazio);
        nome(v.textoVazio);
        return false;
    }
    const std::optional<qint64> codigo = CodigoDigitado(texto);
    const QVariant achado = codigo ? funcoes::ValorSQL(v.sql, {{QStringLiteral(":nCod"), *codigo}}, c.Banco()) : QVariant();
    if (!achado.isValid()) {
        c.SetValor(v.colunaCodigo, v.codigoAoFalhar);
        nome(v.textoVazio);
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        c.Focar(v.colunaCodigo);
        return false;
    }
    nome(achado.toString());
    if (!v.focoAoAchar.isEmpty()) c.Focar(v.focoAoAchar);
    return true;
}

namespace {

RegistroDeclaracao base(const char* classe, const QString& titulo, const char* tabela, const char* chave = "codigo")
{
    RegistroDeclaracao d;
    d.classe = QString::fromLatin1(classe);
    d.titulo = titulo;
    d.tabela = QString::fromLatin1(tabela);
    d.chave = QString::fromLatin1(chave).toLower();
    return d;
}

}  // namespace

RegistroDeclaracao CadastroMedico()
{
    auto d = base("TFrmCadastroMedico", QStringLiteral("Cadastro De Medicos "), "medicos");
    d.estilo = true;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")),
                CampoNumero(QStringLiteral("crm"), QStringLiteral("CRM"), Editor::Inteiro),
                CampoTexto(QStringLiteral("uf"), QStringLiteral("Estado CRM")),
                CampoNumero(QStringLiteral("rms"), QStringLiteral("RMS"), Editor::Inteiro)};
    return d;
}

RegistroDeclaracao CadastroTabelaPreco()
{
    auto d = base("TFrmCadastroTabelaPreco", QStringLiteral("Cadastro De Tabelas de Preços "), "NOME_TABELA_PRECO", "NOME");
    d.chaveDigitada = true;
    d.campos = {CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome da Tabela de Preço"), 45),
                CampoNumero(QStringLiteral("comissao"), QStringLiteral("% Comissão"))};
    return d;
}

RegistroDeclaracao CadastroCobradores()
{
    auto d = base("TFrmCadastroCobradores", QStringLiteral("Cadastro De Cobradores"), "COBRADORES", "CODIGO");
    d.pesquisaAoSair = true;
    d.abreMinimizado = true;
    d.campos = {CampoCodigo(QString()), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45),
                CampoNumero(QStringLiteral("comissao"), QStringLiteral("% Comissão"))};
    return d;
}

RegistroDeclaracao CadastroConvenios()
{
    auto d = base("TFrmCadastroconvenios", QStringLiteral("Cadastro De Convenios"), "conveNIOS", "CODIGO");
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(QString()), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45),
                CampoNumero(QStringLiteral("desconto"), QStringLiteral("Desconto"))};
    return d;
}

RegistroDeclaracao CadastroMarca()
{
    auto d = base("TFrmCadastroMarca", QStringLiteral("Cadastro De Marca"), "marca");
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(QString()), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

RegistroDeclaracao CadastroMecanico()
{
    auto d = base("TFrmCadastroMecanico", QStringLiteral("Cadastro De Mecânico"), "mecanico");
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45),
                CampoNumero(QStringLiteral("comissao"), QStringLiteral("Comissão %"), Editor::Inteiro)};
    d.tituloAoAbrir = [] {
        return Shell().LegendaMenuMecanico() == QLatin1String("E&letricista") ? QStringLiteral("Cadastro de Eletricista")
                                                                              : QStringLiteral("Cadastro De Mecânico");
    };
    return d;
}

RegistroDeclaracao CadastroGrupoClientes()
{
    auto d = base("TFrmCadastroGrupoClientes", QStringLiteral("Cadastro De Grupos Clientes"), "grupos_clientes");
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(QString()), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")),
                CampoNumero(QStringLiteral("desconto"), QStringLiteral("Desconto"))};
    return d;
}

RegistroDeclaracao CadastroLaboratorio()
{
    auto d = base("TFrmCadastroLaboratorio", QStringLiteral("Cadastro De Laboratórios"), "laboratorio");
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

RegistroDeclaracao CadastroMarcaVeiculo()
{
    auto d = base("TFrmCadastroMarcaVeiculo", QStringLiteral("Cadastro De Marcas de Veículos"), "marcas_veiculos");
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(QString()), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

RegistroDeclaracao CadastroEspecie()
{
    auto d = base("TFrmCadastroEspecie", QStringLiteral("Cadastro De Especie"), "especies");
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.mascarasGenericas = false;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"))};
    return d;
}

RegistroDeclaracao CadastroRaca()
{
    auto d = base("TFrmCadastroRaca", QStringLiteral("Cadastro De Raca"), "raca");
    d.estilo = true;
    d.pesquisaAoSair = true;
    d.mascarasGenericas = false;
    CampoDeclarado especie = CampoNumero(QStringLiteral("codigo_especie"), QStringLiteral("Especie"), Editor::ListaConsulta);
    especie.consulta = QStringLiteral("select codigo, nome from especies order by nome");
    especie.consultaChave = QStringLiteral("codigo");
    especie.consultaExibe = QStringLiteral("nome");
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")), especie};
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Código")},
                      {QStringLiteral("nome"), QStringLiteral("Nome")},
                      {QStringLiteral("codigo_especie"), QStringLiteral("Código Espécie")},
                      {QStringLiteral("nome_especie"), QStringLiteral("Nome Espécie")}};
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(QStringLiteral("codigo_especie")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Especie deve ser informado"), QStringLiteral("codigo_especie")};
        if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Raca deve ser informado"), QStringLiteral("nome")};
        // the species' name as it is now; a later rename of the species leaves it
        c.SetValor(QStringLiteral("nome_especie"), c.TextoLista(QStringLiteral("codigo_especie")));
        return std::nullopt;
    };
    return d;
}

const QList<RegistroCatalogo>& Catalogo()
{
    static const QList<RegistroCatalogo> lista = [] {
        QList<RegistroCatalogo> l;
        for (auto f : {CadastroMedico, CadastroTabelaPreco, CadastroCobradores, CadastroConvenios, CadastroMarca,
                       CadastroMecanico, CadastroGrupoClientes, CadastroLaboratorio, CadastroMarcaVeiculo,
                       CadastroEspecie, CadastroRaca, CadastroGrupo, CadastroSubGrupo, CadastroCores, CadastroTamanhos,
                       CadastroUnidadeMedida, CadastroEnderecos, CadastroBens, CadastroDepartamentos}) {
            const RegistroDeclaracao d = f();
            l.append({d.classe, d.titulo, f});
        }
        l.append({QStringLiteral("TFrmCadastroVeiculos"), QStringLiteral("Cadastro De Veiculos"),
                  [] { return CadastroVeiculos(false); }});
        return l;
    }();
    return lista;
}

const RegistroCatalogo* RegistroDaClasse(const QString& classe)
{
    for (const auto& r : Catalogo())
        if (r.classe.compare(classe, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace registries
