#pragma once
// Whoever a headless unit tells its refusals and asks its questions: the unit holds one given by
// its caller and never raises a box itself. A window hands its own (InterlocutorCaixas: the
// program's message boxes, with their captions and buttons); a tool or a test hands one that
// answers without a screen (InterlocutorRoteiro).

#include <QString>

#include <deque>
#include <vector>

namespace platform {

class Interlocutor {
public:
    enum class Tipo { Erro, Aviso, Alerta, Pergunta };

    virtual ~Interlocutor() = default;
    // a refusal or failure: "Erro"
    virtual void erro(const QString& texto) = 0;
    // a notice: "Aviso" unless a caption is given (an empty one stays empty)
    virtual void aviso(const QString& texto, const QString& titulo = QString()) = 0;
    // a warning: "Atenção" unless a caption is given
    virtual void alerta(const QString& texto, const QString& titulo = QString()) = 0;
    // a yes/no question ("Pergunta" unless a caption is given): true for Sim. simPadrao says which
    // button Enter chooses.
    virtual bool pergunta(const QString& texto, const QString& titulo = QString(), bool simPadrao = true) = 0;
};

// The program's message boxes, shown through the message host (platform/messagebox.h): what a
// window hands the units it drives.
class InterlocutorCaixas : public Interlocutor {
public:
    void erro(const QString& texto) override;
    void aviso(const QString& texto, const QString& titulo = QString()) override;
    void alerta(const QString& texto, const QString& titulo = QString()) override;
    bool pergunta(const QString& texto, const QString& titulo = QString(), bool simPadrao = true) override;
};

// The boxes' interlocutor shared by every unit whose caller handed none.
Interlocutor& caixas();

// Answers from a script and records everything said, with no box and no screen: for tests and for
// tools run without a display. When the script is empty a question gets its default button.
class InterlocutorRoteiro : public Interlocutor {
public:
    struct Fala {
        Tipo tipo;
        QString texto;
        QString titulo;
    };

    void responder(bool sim) { respostas_.push_back(sim); }
    const std::vector<Fala>& falas() const { return falas_; }
    // the texts said, in order, of one kind or of all
    std::vector<QString> textos() const;
    std::vector<QString> textos(Tipo tipo) const;
    void limpar() { falas_.clear(); }

    void erro(const QString& texto) override;
    void aviso(const QString& texto, const QString& titulo = QString()) override;
    void alerta(const QString& texto, const QString& titulo = QString()) override;
    bool pergunta(const QString& texto, const QString& titulo = QString(), bool simPadrao = true) override;

private:
    std::deque<bool> respostas_;
    std::vector<Fala> falas_;
};

}  // namespace platform
