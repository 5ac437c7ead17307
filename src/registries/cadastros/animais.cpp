// The animal registry: species and breed lists (the breeds narrowed to the chosen species), their
// names copied when the row is saved, the keeper by code, the death note only for a deceased animal,
// the photo, and the activity diary of the animal on screen.
#include "registries/cadastros/animais.h"

#include "platform/settings.h"
#include "registries/controlador.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QSqlQuery>

namespace registries {

namespace {

const QString kCodigoClienteAnimal = QStringLiteral("codigo_cliente");
const QString kNomePortadorAnimal = QStringLiteral("nome_portador");
const QString kFalecidoAnimal = QStringLiteral("falecido");
const QString kChaveColunaAnimal = QStringLiteral("QVR - Cadastro de Animal");

CampoDeclarado simNaoAnimal(const QString& coluna, const QString& rotulo)
{
    CampoDeclarado c = CampoNumero(coluna, rotulo, Editor::Escolhas);
    c.escolhas = {{true, QStringLiteral("Sim")}, {false, QStringLiteral("Não")}};
    return c;
}

VerificacaoCodigo verificacaoPortador()
{
    return Verificacao(kCodigoClienteAnimal, kNomePortadorAnimal,
                       QStringLiteral("select nome from clientes where codigo = :nCod"));
}

}  // namespace

RegistroDeclaracao CadastroAnimais()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroAnimais"), QStringLiteral("Cadastro de Animais"), QStringLiteral("animais"));
    d.pesquisaAoSair = true;
    d.estilo = true;
    d.mascarasGenericas = false;
    d.mensagemFalhaExclusao = QStringLiteral("Não é possível excluir este registro!");
    d.colunasPesquisa = {QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("nome_especie"), QStringLiteral("nome_raca"),
                         QStringLiteral("genero"), QStringLiteral("idade"), QStringLiteral("castrado"), QStringLiteral("falecido"),
                         QStringLiteral("obs_falecido"), QStringLiteral("cor"), kCodigoClienteAnimal, kNomePortadorAnimal,
                         QStringLiteral("caracteristicas"), QStringLiteral("codigo_especie"), QStringLiteral("codigo_raca"),
                         QStringLiteral("data_cadastro")};
    d.colunasGrade = {{QStringLiteral("codigo"), QStringLiteral("Codigo")}, {QStringLiteral("nome"), QStringLiteral("Nome")},
                      {QStringLiteral("nome_especie"), QStringLiteral("Espécie")}, {QStringLiteral("genero"), QStringLiteral("Genero")},
                      {QStringLiteral("nome_raca"), QStringLiteral("Raça")}, {QStringLiteral("peso"), QStringLiteral("Peso")},
                      {QStringLiteral("idade"), QStringLiteral("Idade Animal")}, {QStringLiteral("castrado"), QStringLiteral("Castrado?")},
                      {kFalecidoAnimal, QStringLiteral("Falecido?")}, {QStringLiteral("cor"), QStringLiteral("Cor")},
                      {kCodigoClienteAnimal, QStringLiteral("Codigo Cliente")},
                      {QStringLiteral("data_cadastro"), QStringLiteral("Data Cadastro")},
                      {QStringLiteral("obs_falecido"), QStringLiteral("Obs Falecido")},
                      {QStringLiteral("caracteristicas"), QStringLiteral("Caracteristicas")},
                      {kNomePortadorAnimal, QStringLiteral("Nome Portador")}, {QStringLiteral("ativo"), QStringLiteral("Ativo")}};

    CampoDeclarado especie = CampoNumero(QStringLiteral("codigo_especie"), QStringLiteral("Espécie"), Editor::ListaConsulta);
    especie.consulta = QStringLiteral("select codigo, nome from especies order by nome");
    especie.consultaChave = QStringLiteral("codigo");
    especie.consultaExibe = QStringLiteral("nome");
    // The breeds of the species shown in the list above (its shown text is the parameter).
    CampoDeclarado raca = CampoNumero(QStringLiteral("codigo_raca"), QStringLiteral("Raça"), Editor::ListaConsulta);
    raca.consulta = QStringLiteral("select r.codigo, r.nome from raca r join especies e on e.codigo = r.codigo_especie "
                                   "where e.nome = :pDEP order by r.nome");
    raca.consultaChave = QStringLiteral("codigo");
    raca.consultaExibe = QStringLiteral("nome");
    raca.depende = QStringLiteral("codigo_especie");
    CampoDeclarado genero = CampoTexto(QStringLiteral("genero"), QStringLiteral("Gênero"));
    genero.editor = Editor::Sugestoes;
    genero.escolhas = {{QStringLiteral("MACHO"), QStringLiteral("Macho")}, {QStringLiteral("FÊMEA"), QStringLiteral("Fêmea")}};
    CampoDeclarado portador = CampoNumero(kCodigoClienteAnimal, QStringLiteral("Portador"), Editor::CodigoNome);
    portador.pesquisa = {QStringLiteral("clientes"), QStringLiteral("codigo"), QStringLiteral("nome"),
                         QStringLiteral("codigo, nome"), QStringLiteral("1 = 1"), QStringLiteral("Pesquisa De Clientes")};
    portador.colunaNome = kNomePortadorAnimal;
    CampoDeclarado nomePortador = CampoTexto(kNomePortadorAnimal, QStringLiteral("Nome Portador"));
    nomePortador.somenteLeitura = true;
    nomePortador.editor = Editor::Rotulo;
    CampoDeclarado caracteristicas = CampoTexto(QStringLiteral("caracteristicas"), QStringLiteral("Características"));
    caracteristicas.editor = Editor::Memo;
    CampoDeclarado cadastro = CampoNumero(QStringLiteral("data_cadastro"), QStringLiteral("Data Cadastro"), Editor::Rotulo);
    cadastro.somenteLeitura = true;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome")), especie, raca, genero,
                CampoNumero(QStringLiteral("idade"), QStringLiteral("Idade")),
                CampoNumero(QStringLiteral("peso"), QStringLiteral("Peso (KG)")),
                CampoTexto(QStringLiteral("cor"), QStringLiteral("Cor")),
                simNaoAnimal(QStringLiteral("castrado"), QStringLiteral("Castrado?")),
                simNaoAnimal(kFalecidoAnimal, QStringLiteral("Falecido?")),
                CampoTexto(QStringLiteral("obs_falecido"), QStringLiteral("Obs. Falecido")), caracteristicas,
                simNaoAnimal(QStringLiteral("ativo"), QStringLiteral("Ativo?")), portador, nomePortador,
                CampoNumero(QStringLiteral("imagem"), QStringLiteral("Foto"), Editor::Imagem), cadastro};
    for (CampoDeclarado& c : d.campos) c.pagina = QStringLiteral("Dados");
    d.paginasExtras = {QStringLiteral("Registro de Atividade")};

    d.aoIncluir = [](ControladorRegistro& c) {
        c.SetValor(QStringLiteral("data_cadastro"), HojeAnimais()());
        c.SetValor(kFalecidoAnimal, false);
        c.SetValor(QStringLiteral("ativo"), true);
    };
    d.habilitado = [](const ControladorRegistro& c, const QString& coluna) {
        return coluna != QLatin1String("obs_falecido") || c.Valor(kFalecidoAnimal).toBool();
    };
    d.aoMudarValor = [](ControladorRegistro& c, const QString& coluna) {
        if (coluna == QLatin1String("codigo_especie")) {
            // A breed of another species is no longer offered.
            bool oferecida = false;
            const QVariant atual = c.Valor(QStringLiteral("codigo_raca"));
            for (const Escolha& e : c.ItensLista(QStringLiteral("codigo_raca")))
                if (e.valor.toString() == atual.toString()) oferecida = true;
            if (!oferecida) c.SetValor(QStringLiteral("codigo_raca"), QVariant());
        } else if (coluna == kCodigoClienteAnimal) {
            VerificaCodigo(c, verificacaoPortador());
        } else if (coluna == kFalecidoAnimal && !c.Valor(kFalecidoAnimal).toBool()) {
            c.SetValor(QStringLiteral("obs_falecido"), QVariant());
        }
    };
    d.validar = [](ControladorRegistro& c) -> std::optional<Recusa> {
        if (c.Texto(QStringLiteral("nome")).trimmed().isEmpty())
            return Recusa{QStringLiteral("Nome do animal deve ser informado"), QStringLiteral("nome")};
        if (c.Texto(kCodigoClienteAnimal).trimmed().isEmpty())
            return Recusa{QStringLiteral("Cliente não informado! Favor informe o cliente"), kCodigoClienteAnimal};
        c.SetValor(QStringLiteral("nome_especie"), c.TextoLista(QStringLiteral("codigo_especie")));
        c.SetValor(QStringLiteral("nome_raca"), c.TextoLista(QStringLiteral("codigo_raca")));
        return std::nullopt;
    };
    return d;
}

std::function<QDate()>& HojeAnimais()
{
    static std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    return hoje;
}

int ColunaPesquisaAnimais(const QString& usuario)
{
    return platform::Settings::value(kChaveColunaAnimal, QStringLiteral("ColunaPesquisa_") + usuario, 0).toInt();
}

void GuardarColunaPesquisaAnimais(const QString& usuario, int opcao)
{
    platform::Settings::setValue(kChaveColunaAnimal, QStringLiteral("ColunaPesquisa_") + usuario, opcao);
}

QList<QVariantMap> DiarioAnimal(const QVariant& animal, QSqlDatabase db)
{
    if (animal.toLongLong() <= 0) return {};
    return LerLinhas({QStringLiteral("SELECT * FROM registro_atividade_animal WHERE codigo_animal = :wCOD ORDER BY data_registro, pk"),
                      {{QStringLiteral(":wCOD"), animal}}},
                     db);
}

QVariant GravarDiarioAnimal(const QVariant& animal, const QVariantMap& linha, QSqlDatabase db)
{
    if (animal.toLongLong() <= 0) throw Exception(QStringLiteral("Salve o animal antes de registrar as atividades."));
    static const char* const kColunas[] = {"reg_atividade", "reg_comportamento", "reg_diarias", "estado_animal", "obs_estado",
                                           "reg_alimentacao", "reg_hidratacao", "reg_higiene"};
    funcoes::Parametros ps{{QStringLiteral(":pANIMAL"), animal}};
    QStringList cols{QStringLiteral("codigo_animal")}, vals{QStringLiteral(":pANIMAL")}, sets{QStringLiteral("codigo_animal = :pANIMAL")};
    for (const char* col : kColunas) {
        const QString c = QString::fromLatin1(col);
        if (!linha.contains(c)) continue;
        QVariant v = linha.value(c);
        if (v.typeId() == QMetaType::QString) v = v.toString().toUpper();
        ps.emplace_back(QStringLiteral(":p_") + c, v);
        cols << c;
        vals << QStringLiteral(":p_") + c;
        sets << c + QStringLiteral(" = :p_") + c;
    }
    const QVariant pk = linha.value(QStringLiteral("pk"));
    if (pk.toLongLong() > 0) {
        ps.emplace_back(QStringLiteral(":wPK"), pk);
        return funcoes::ValorSQL(QStringLiteral("UPDATE registro_atividade_animal SET %1 WHERE pk = :wPK RETURNING pk")
                                     .arg(sets.join(QStringLiteral(", "))),
                                 ps, db);
    }
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO registro_atividade_animal (%1) VALUES (%2) RETURNING pk")
                                 .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))),
                             ps, db);
}

}  // namespace registries
