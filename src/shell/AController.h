#pragma once
/// Base of the controllers of the split list panes: the operations on the
/// rows of a model that a view shows. Model and view are not owned: models
/// are process-wide, and the view belongs to its window.
#include "src/shell/AModel.h"

class AView;

class AController
{
public:
    AController(AModel* model, AView* view) : m_model(model), m_view(view) {}
    virtual ~AController() = default;

    /// Empties the rows the view shows; views call it before they reload.
    virtual void Clear() = 0;

    AModel* GetModel() const { return m_model; }
    AView* GetView() const { return m_view; }

protected:
    /// The model as the derived controller's own model class (null when it is
    /// of another class).
    template <class Model>
    Model* ModelAs() const
    {
        return dynamic_cast<Model*>(m_model);
    }

    AModel* m_model;
    AView* m_view;
};
